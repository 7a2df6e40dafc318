// The frame pacer over explicit time: one frame in flight, a picture waiting
// meanwhile and drawn once, answers that make room, answers counted as
// lost after their wait, and the wait cut to when room is due.
#include "terminal/frame_pacer.h"

#include <gtest/gtest.h>

using namespace vok;

TEST(FramePacer, UnpacedFramesAskNothingAndAlwaysHaveRoom) {
    FramePacer pacer;
    EXPECT_EQ(pacer.sent(0), "");
    EXPECT_EQ(pacer.sent(1), "");
    EXPECT_TRUE(pacer.room());
    EXPECT_FALSE(pacer.answer_due());
}

TEST(FramePacer, OneFrameInFlightHoldsTheLatestPicture) {
    FramePacer pacer;
    pacer.set_pacing(true);
    EXPECT_EQ(pacer.sent(100), "\x1b[c");
    EXPECT_FALSE(pacer.room());
    pacer.hold();
    pacer.hold(); // a later picture replaces the one held
    EXPECT_EQ(pacer.until_room(-1, 600), 1500) << "no limit: until the answer counts as lost";
    EXPECT_EQ(pacer.until_room(300, 600), 300);
    pacer.answered();
    EXPECT_TRUE(pacer.room());
    EXPECT_TRUE(pacer.holding());
    pacer.drop_held();
    EXPECT_FALSE(pacer.holding()) << "drawn once";
    pacer.answered(); // an answer with nothing in flight changes nothing
    EXPECT_TRUE(pacer.room());
}

TEST(FramePacer, AnswersThatNeverComeAreLostAfterTheirWait) {
    FramePacer pacer;
    pacer.set_pacing(true);
    (void)pacer.sent(1000);
    pacer.hold();
    pacer.forget_lost(2999);
    EXPECT_FALSE(pacer.room());
    EXPECT_EQ(pacer.until_room(-1, 3500), 0) << "overdue: no wait";
    pacer.forget_lost(3000);
    EXPECT_TRUE(pacer.room());
    EXPECT_TRUE(pacer.holding());
    EXPECT_EQ(pacer.until_room(40, 3000), 40) << "nothing in flight: the caller's wait";
    (void)pacer.sent(3000);
    pacer.forget_all();
    EXPECT_TRUE(pacer.room());
}
