/*
 * Runs one Console on an in-memory platform through text output, key reads and a break.
 */
#include "console.h"
#include "memory_platform.h"
#include "program_exit.h"

#include <gtest/gtest.h>

using namespace vok;

TEST(ConsoleSmoke, WritesAndReadsKeys) {
    MemoryPlatform p;
    Console con(p);
    con.write_text("Hi");
    EXPECT_EQ(row_text(con.machine(), 1, 1, 3), "Hi ");
    p.press_extended(72);
    // An extended key takes two reads: 0, then its code.
    EXPECT_EQ(con.read_key(), 0);
    EXPECT_EQ(con.read_key(), 72);
    p.press_break();
    EXPECT_THROW(con.read_key(), ProgramExit);
}
