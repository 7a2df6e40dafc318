// Placeholder until the terminal platform lands.
#include "program_main.h"

#include <cstdio>

namespace vok {

int run_on_terminal(const std::function<void(Console&)>&) {
    std::fputs("no terminal platform yet\n", stderr);
    return 1;
}

} // namespace vok
