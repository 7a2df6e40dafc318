// vokview: the art viewer.
#include "program_main.h"
#include "viewer.h"

int main() {
    return vok::run_on_terminal([](vok::Console& con) { vok::Viewer(con).run(); });
}
