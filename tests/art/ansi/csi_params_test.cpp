// The control sequence parameter collector over a table of the bytes between
// ESC [ and the final byte: markers, empty and saturated parameters, the 16
// kept, ':' parts, intermediates, and the bytes that make a sequence malformed.
#include "csi_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vok;

namespace {

// Feeds each table row's bytes one by one into a fresh CsiParams and compares everything it
// reports with the row. The rows state the expected results outright, except two that the loop
// derives from the bytes: whether a ':' came and whether anything came at all. A second test
// follows the result of single add() calls and the state after clear().
struct Case {
    const char* what;
    std::string bytes;
    std::uint8_t marker;
    std::vector<int> params; // what operator[] reads for 0 .. count-1
    std::vector<std::size_t> subs;
    int intermediates = 0;
    bool malformed = false;
    bool saturated = false;
};

// No ';' follows the last number, because a trailing one would open another, empty parameter, as
// ";5;" shows by reading as 0, 5, 0.
std::string numbered(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += std::to_string(i) + (i < to ? ";" : "");
    return s;
}

std::vector<int> counting(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(CsiParams, CollectsTheBytesOfOneSequence) {
    const std::vector<Case> cases = {
        {"nothing", "", 0, {}, {}},
        {"one number", "42", 0, {42}, {}},
        {"empty parameters count", ";5;", 0, {0, 5, 0}, {}},
        {"a leading zero is kept as a value", "007", 0, {7}, {}},
        {"a marker, then parameters and an intermediate", "?2026;2$", '?', {2026, 2}, {}, 1},
        {"each private marker", ">1", '>', {1}, {}},
        {"past 9999 a value saturates", "123456;1", 0, {9999, 1}, {}, 0, false, true},
        {"16 parameters kept, later ones dropped", numbered(1, 20), 0, counting(1, 16), {}},
        {"colon parts, an empty one included", "38:2::255:1:2;1", 0, {38, 2, 0, 255, 1, 2, 1}, {1, 2, 3, 4, 5}},
        {"a colon past the 16th marks nothing", numbered(1, 16) + ":9", 0, counting(1, 16), {}},
        {"intermediates only", " !", 0, {}, {}, 2},
        {"a marker after a parameter", "1?", 0, {1}, {}, 0, true},
        {"a second marker", "?=1", '?', {1}, {}, 0, true},
        {"a parameter after an intermediate", "1 2", 0, {1}, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsiParams p;
        for (char b : c.bytes)
            p.add(static_cast<std::uint8_t>(b));
        EXPECT_EQ(p.marker(), c.marker);
        // A wrong count ends the test here, before the loop compares positions that may not exist.
        ASSERT_EQ(p.count(), c.params.size());
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(p[i], c.params[i]) << "parameter " << i;
            const bool sub = std::find(c.subs.begin(), c.subs.end(), i) != c.subs.end();
            EXPECT_EQ(p.is_sub(i), sub) << "parameter " << i;
        }
        // Reads one past the kept values. After numbered(1, 20) the 17th was dropped, so p[16] is
        // 0 and not 17.
        EXPECT_EQ(p[c.params.size()], 0) << "a missing parameter";
        // A ':' counts even where is_sub() marks nothing, as in the row that ends in ":9" after 16
        // parameters.
        EXPECT_EQ(p.has_subs(), c.bytes.find(':') != std::string::npos);
        EXPECT_EQ(p.intermediates(), c.intermediates);
        EXPECT_EQ(p.malformed(), c.malformed);
        EXPECT_EQ(p.saturated(), c.saturated);
        // Empty means no byte came, not no parameter: " !" has count 0 but is not empty.
        EXPECT_EQ(p.empty(), c.bytes.empty());
    }
}

// A refused byte does not end collecting: '$' is still taken after the misplaced '?'. The '1'
// after '$' must not turn the 7 into 71.
TEST(CsiParams, RefusesOnlyTheByteOutOfPlaceAndStartsAfreshWhenCleared) {
    CsiParams p;
    EXPECT_TRUE(p.add('='));
    EXPECT_TRUE(p.add('7'));
    EXPECT_FALSE(p.add('?'));
    EXPECT_TRUE(p.add('$'));
    EXPECT_FALSE(p.add('1'));
    EXPECT_EQ(p[0], 7);

    p.clear();
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.malformed());
    EXPECT_TRUE(p.add('?'));
    EXPECT_EQ(p.marker(), '?');
}
