// vokview: the art viewer.
#include "program_main.h"

int main() {
    return vok::run_on_terminal([](vok::Console&) {});
}
