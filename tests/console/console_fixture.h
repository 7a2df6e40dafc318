// A console on the scripted in-memory machine, and the attribute counterpart
// of row_text for golden checks of part of a row.
#pragma once

#include "console.h"
#include "program_exit.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace vok::testing {

struct ConsoleTest : ::testing::Test {
    MemoryPlatform platform;
    Console con{platform};

    const Machine& machine() const { return con.machine(); }
    ScreenPos cursor() const { return con.machine().cursor; }

    // Runs `step` and returns the exit code it ended the program with, -1 if it returned.
    template <typename Step> int exit_code_of(Step&& step) {
        try {
            step();
        } catch (const ProgramExit& e) {
            return e.code;
        }
        return -1;
    }
};

// Attributes of one row's cells from..to, two upper-case hex digits each.
inline std::string row_attrs(const Machine& machine, int row, int from = 1, int to = 80) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int col = from; col <= to; ++col) {
        const auto a = machine.cell(col, row).attr;
        out += kHex[a >> 4];
        out += kHex[a & 15];
    }
    return out;
}

inline std::string repeat(std::string_view unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

} // namespace vok::testing
