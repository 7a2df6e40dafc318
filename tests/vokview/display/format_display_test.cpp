// Other formats on the display: a picture drawn a row at a time at the line
// pace (pausing too) onto the canvas in its own palette, with nothing on
// standard output and its rows in the scroll-back; PCBoard and Avatar codes
// through the driver; and the notice that takes the place of a file whose
// record names no character art.
#include "display_rig.h"

#include <gtest/gtest.h>

using namespace vok;
using vok::testing::DisplayRig;

namespace {

// A record of `data_type` and `file_type` after 0x1A.
std::string typed_sauce(int data_type, int file_type) {
    std::string r = test::sauce("T", "A");
    r[94] = static_cast<char>(data_type);
    r[95] = static_cast<char>(file_type);
    return "\x1a" + r;
}

// A BIN of `rows` rows of 40 cells: row r is the glyph 'A' + r in attribute 0x1E + r.
std::string bin40(int rows) {
    std::string s;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 40; ++c) {
            s += static_cast<char>('A' + r % 26);
            s += static_cast<char>(0x1E + r);
        }
    return s + typed_sauce(5, 20);
}

} // namespace

TEST(FormatDisplay, APictureIsDrawnRowByRowAtTheLinePaceWithNothingOnStandardOutput) {
    struct Case {
        int rows;
        bool pausing;
        std::size_t keys_needed;
    };
    const Case cases[] = {{3, false, 0}, {30, false, 0}, {30, true, 1}, {50, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, pausing " + std::to_string(c.pausing));
        DisplayRig rig;
        rig.settings.pausing = c.pausing;
        test::write_file("ART.BIN", bin40(c.rows));
        rig.platform.type(std::string(c.keys_needed, 'k'));
        ShownArt art(rig.con);
        EXPECT_EQ(play_file(rig.con, rig.settings, "ART.BIN", art), "");
        EXPECT_EQ(rig.platform.keys_left(), 0u);
        EXPECT_EQ(rig.platform.stdout_bytes, "");
        EXPECT_EQ(rig.platform.clock_ms, 10u * static_cast<unsigned>(c.rows));
        // The last rows on the screen, the first ones in the scroll-back.
        const int on_screen = std::min(c.rows, 25);
        const int last = on_screen == 25 ? 25 : c.rows;
        EXPECT_EQ(art.history().size(), static_cast<std::size_t>(c.rows - on_screen));
        EXPECT_EQ(art.canvas().at(40, last), (ArtCell{static_cast<std::uint8_t>('A' + (c.rows - 1) % 26),
                                                      static_cast<std::uint8_t>(0x1E + c.rows - 1)}));
        EXPECT_EQ(art.canvas().at(41, last).ch, U' ') << "40 columns wide, on a canvas of 80";
        EXPECT_EQ(row_text(rig.con.machine(), last, 1, 2), std::string(2, static_cast<char>('A' + (c.rows - 1) % 26)));
    }
}

TEST(FormatDisplay, AnXbinBringsItsWidthPaletteAndIce) {
    DisplayRig rig;
    std::string palette;
    for (int i = 0; i < 16; ++i)
        palette += {static_cast<char>(i * 4), static_cast<char>(63 - i * 4), static_cast<char>(i)};
    std::string xbin = std::string("XBIN\x1a\x84\x00\x02\x00\x10\x09", 11) + palette;
    for (int i = 0; i < 2 * 132; ++i)
        xbin += {'x', static_cast<char>(i & 0xFF)};
    test::write_file("WIDE.XB", xbin);
    ShownArt art(rig.con);
    EXPECT_EQ(play_file(rig.con, rig.settings, "WIDE.XB", art), "");
    EXPECT_EQ(art.canvas().width(), 132);
    EXPECT_TRUE(art.canvas().ice_colours);
    EXPECT_EQ(art.canvas().palette[5], to_rgb8({20, 43, 5}));
    EXPECT_EQ(art.canvas().at(132, 2).attr, (2 * 132 - 1) & 0xFF);
    EXPECT_EQ(rig.platform.stdout_bytes, "");
}

TEST(FormatDisplay, PcboardAndAvatarCodesReachTheDriverAsItsOwn) {
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"ART.PCB", "@X1Fhi\r\n@X07"},
        {"ART.AVT", "\x16\x01\x1f\x19h\x02\r\n\x16\x01\x07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayRig shown;
        shown.platform.stdout_display = true;
        test::write_file(c.name, c.file);
        ShownArt art(shown.con);
        play_file(shown.con, shown.settings, c.name, art);
        EXPECT_EQ(art.canvas().at(1, 1), (ArtCell{'h', 0x1F}));
        EXPECT_EQ(art.canvas().at(2, 1).attr, 0x1F);
        EXPECT_EQ(art.canvas().at(3, 1).ch, U' ');
        DisplayRig redirected;
        test::write_file(c.name, c.file);
        ShownArt unseen(redirected.con);
        play_file(redirected.con, redirected.settings, c.name, unseen);
        EXPECT_EQ(redirected.platform.stdout_bytes.find("\x1b[0;1;37;44mh"), 0u) << "the codes as ANSI";
    }
}

TEST(FormatDisplay, ARecordOfAnotherKindOfFileGivesANoticeAndAKeyGoesBack) {
    const std::pair<int, const char*> cases[] = {{2, "a bitmap image"}, {7, "an archive"}};
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(kind);
        DisplayRig rig;
        test::write_file("PIC.GIF", "GIF89a" + typed_sauce(type, 0));
        rig.platform.type("k");
        show_file(rig.con, rig.settings, "PIC.GIF");
        EXPECT_EQ(rig.platform.keys_left(), 0u);
        EXPECT_EQ(rig.platform.stdout_bytes, "");
        // On the display's first row while the key is waited for.
        ShownArt art(rig.con);
        rig.platform.type("k");
        EXPECT_EQ(display_file(rig.con, rig.settings, "PIC.GIF", art), 'k');
        const std::string notice = std::string("Not character art: its SAUCE record says it is ") + kind + ".";
        EXPECT_EQ(row_text(rig.con.machine(), 1, 1, static_cast<int>(notice.size())), notice);
    }
}

TEST(FormatDisplay, APictureThatDoesNotLoadGivesANotice) {
    DisplayRig rig;
    test::write_file("BAD.XB", std::string("XBIN\x1a\x00\x00\x01\x00\x10\x00", 11));
    ShownArt art(rig.con);
    EXPECT_EQ(play_file(rig.con, rig.settings, "BAD.XB", art), "Not shown: an XBin 0 columns wide (at most 1024).");
}
