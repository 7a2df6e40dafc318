// vokapp: the application generator.
#include "program_main.h"

int main() {
    return vok::run_on_terminal([](vok::Console&) {});
}
