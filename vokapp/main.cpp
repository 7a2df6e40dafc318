// vokapp: the application generator.
#include "main_sequence.h"
#include "program_main.h"

int main() {
    return vok::run_on_terminal([](vok::Console& con) { vok::run_generator(con); });
}
