// Helpers for driving the generator on the in-memory machine: key scripts
// written as UTF-8 with "\0" + a byte standing for an extended key, a scratch
// working directory for report files, and a whole run that yields its exit
// code.
#pragma once

#include "app_state.h"
#include "cp437.h"
#include "main_sequence.h"
#include "program_exit.h"
#include "scratch_dir.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vok::testing {

// Each text typed and confirmed with Enter.
inline std::string fields(std::initializer_list<std::string_view> texts) {
    std::string keys;
    for (auto t : texts)
        (keys += t) += '\r';
    return keys;
}

// Types `keys`: ASCII bytes as they are, other UTF-8 characters as their CP437
// byte, and a NUL followed by a byte as the extended key with that scan code.
inline void type_keys(MemoryPlatform& p, std::string_view keys) {
    while (!keys.empty()) {
        if (keys.front() == '\0') {
            p.press_extended(static_cast<std::uint8_t>(keys.at(1)));
            keys.remove_prefix(2);
            continue;
        }
        const auto scalar = next_utf8(keys);
        const auto byte = scalar && *scalar < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*scalar))
                                                   : (scalar ? unicode_to_cp437(*scalar) : std::nullopt);
        if (!byte) throw std::invalid_argument("key script holds a character outside CP437");
        p.press({*byte, 0});
    }
}

inline constexpr std::string_view kUp{"\0H", 2};
inline constexpr std::string_view kDown{"\0P", 2};

// Keys that are not text: Left, Right, Up, Down, Home, End, PgUp, PgDn,
// Insert, Delete, F1, F12, Shift-Tab, Alt-F1, and the extended keys whose scan
// codes are the character codes of Backspace, Enter, Esc, "Y" and "n".
inline constexpr std::string_view kNotText{"\0K\0M\0H\0P\0G\0O\0I\0Q\0R\0S\0;\0\x86\0\x0f\0h\0\b\0\r\0\x1b\0Y\0n", 38};

// Runs the whole program; returns its exit code.
inline int run_program(MemoryPlatform& p) {
    Console con(p);
    try {
        run_generator(con);
    } catch (const ProgramExit& e) {
        return e.code;
    }
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string fixture(std::string_view name) {
    return read_bytes(std::filesystem::path(VOK_SOURCE_DIR) / "tests/vokapp/fixtures" / name);
}

// Compares a report with its checked-in fixture; a mismatch leaves the report
// in the temporary directory for inspection.
inline ::testing::AssertionResult report_matches(const std::string& report, std::string_view name) {
    if (report == fixture(std::string(name) + ".app")) return ::testing::AssertionSuccess();
    const auto actual = std::filesystem::temp_directory_path() / (std::string(name) + ".actual.app");
    std::ofstream(actual, std::ios::binary) << report;
    return ::testing::AssertionFailure() << "report differs from fixture " << name << ".app; written to " << actual;
}

} // namespace vok::testing
