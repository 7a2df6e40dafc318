// The choice of format: the record first, then the header, then the extension,
// then ANSI; the refusals; and the art before a trailer.
#include "art_format.h"
#include "format_bytes.h"

#include <gtest/gtest.h>

using namespace vok;
using namespace vok::test;

namespace {

SauceFields record(std::uint8_t data_type, std::uint8_t file_type, std::uint8_t flags = 0) {
    SauceFields f;
    f.data_type = data_type;
    f.file_type = file_type;
    f.flags = flags;
    return f;
}

} // namespace

TEST(ArtFormat, RecordThenHeaderThenExtensionThenAnsi) {
    struct Case {
        const char* what;
        std::string head;
        std::optional<SauceFields> sauce;
        const char* name;
        ArtFormat format;
        // Expected columns for binary text. The record's file type counts them in pairs, so 20
        // gives 40 and 255 gives 510; a file type of 0 gives no width and leaves the default 160.
        // Rows of other formats expect that default too.
        int bin_width;
    };
    // Rows whose sources disagree prove the order: XBIN bytes in x.ans give XBin, but the same
    // bytes under a record of type 5 give BIN. The iCE Draw literal is split after \x04 because
    // the hex escape would otherwise take in the 1 that follows. Its \x00 ends the conversion to
    // std::string, so that head has four bytes.
    const Case cases[] = {
        {"plain text", "hello", std::nullopt, "a.ans", ArtFormat::ansi, 160},
        {"no extension", "hello", std::nullopt, "README", ArtFormat::ansi, 160},
        {"BIN by extension, any case", "  ", std::nullopt, "ART.BiN", ArtFormat::bin, 160},
        {"every extension: xb", "", std::nullopt, "x.xb", ArtFormat::xbin, 160},
        {"adf", "", std::nullopt, "x.ADF", ArtFormat::adf, 160},
        {"idf", "", std::nullopt, "x.idf", ArtFormat::idf, 160},
        {"tnd", "", std::nullopt, "x.tnd", ArtFormat::tundra, 160},
        {"pcb", "", std::nullopt, "x.PCB", ArtFormat::pcboard, 160},
        {"avt", "", std::nullopt, "dir.bin/x.avt", ArtFormat::avatar, 160},
        {"a name that only contains an extension", "", std::nullopt, "x.bin.txt", ArtFormat::ansi, 160},
        {"XBin header beats the extension", "XBIN\x1a...", std::nullopt, "x.ans", ArtFormat::xbin, 160},
        {"TundraDraw header", "\x18TUNDRA24", std::nullopt, "x", ArtFormat::tundra, 160},
        {"iCE Draw header",
         "\x04"
         "1.4\x00",
         std::nullopt, "x.ans", ArtFormat::idf, 160},
        {"record: binary text gives the width", "XBIN\x1a", record(5, 20), "x.xb", ArtFormat::bin, 40},
        {"record: binary text without a width", "", record(5, 0), "x", ArtFormat::bin, 160},
        {"record: binary text 510 wide", "", record(5, 255), "x", ArtFormat::bin, 510},
        {"record: XBin", "", record(6, 0), "x.ans", ArtFormat::xbin, 160},
        {"record: ANSi beats the header", "\x18TUNDRA24", record(1, 1), "x.tnd", ArtFormat::ansi, 160},
        {"record: PCBoard", "", record(1, 4), "x.ans", ArtFormat::pcboard, 160},
        {"record: Avatar", "", record(1, 5), "x", ArtFormat::avatar, 160},
        {"record: TundraDraw", "", record(1, 8), "x", ArtFormat::tundra, 160},
        {"record without a type falls through", "", record(0, 0), "x.avt", ArtFormat::avatar, 160},
        {"record of an unknown type falls through", "XBIN\x1a", record(42, 0), "x", ArtFormat::xbin, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto choice = choose_format(bytes(c.head), c.sauce, c.name);
        EXPECT_EQ(choice.format, c.format);
        EXPECT_EQ(choice.bin_width, c.bin_width);
        EXPECT_EQ(choice.not_art, "");
    }
    // Bit 0 of the flags turns iCE colours on; bit 1 alone must not.
    EXPECT_TRUE(choose_format({}, record(5, 40, 0x01), "x").ice_colours);
    EXPECT_FALSE(choose_format({}, record(5, 40, 0x02), "x").ice_colours);
}

TEST(ArtFormat, BinWithoutAWidthInItsRecordTakesOneFromItsSize) {
    // A cell takes two bytes, so a row of 160 takes 320. 80 * 2 * 59 is 9440 bytes, which is 29.5
    // such rows but 59 rows of 80, so 80 is chosen; 80 * 2 * 58 is 9280 bytes, exactly 29 rows of
    // 160, so the default stays.
    const std::pair<std::size_t, int> cases[] = {
        {160 * 2 * 25, 160}, // whole rows of 160: the default
        {80 * 2 * 59, 80},   // whole rows of 80 only: a screen dump, not two rows side by side
        {80 * 2 * 58, 160},  // whole rows of both
        {1001, 160},         // whole rows of neither
        {0, 160},
    };
    for (const auto& [size, width] : cases) {
        SCOPED_TRACE(size);
        EXPECT_EQ(bin_width_without_record(size), width);
        const std::vector<std::uint8_t> art(size, 0x20);
        // choose_format sees neither the art nor its size here, so load_picture has to settle the
        // width from the bytes it is given.
        EXPECT_EQ(load_picture(choose_format({}, std::nullopt, "x.bin"), art).image.width, width);
    }
    const std::vector<std::uint8_t> dump(80 * 2 * 59, 0x20);
    // Size alone would give 80 for these bytes. File type 80 means 160 columns, and that holds
    // although the last row is only half full.
    EXPECT_EQ(load_picture(choose_format({}, record(5, 80), "x"), dump).image.width, 160) << "the record's width wins";
}

TEST(ArtFormat, RecordsOfOtherKindsOfFileAreRefusedByName) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {2, "a bitmap image"}, {3, "a vector drawing"}, {4, "audio"}, {7, "an archive"}, {8, "a program"},
    };
    // The head and the name both point to a format that would load, so the refusal can come only
    // from the record's type.
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(choose_format(bytes("XBIN\x1a"), record(type, 0), "x.bin").not_art, kind);
}

TEST(ArtFormat, ArtStopsBeforeTheTrailerAndItsEndOfFileByte) {
    const auto file = bytes(std::string("ab\x1a\x1a", 4) + std::string(128, 'S'));
    // One end-of-file byte goes with the trailer; the one before it stays as art, which leaves a,
    // b and 0x1a.
    EXPECT_EQ(art_before_trailer(file, 128).size(), 3u);
    EXPECT_EQ(art_before_trailer(file, 0).size(), file.size()) << "without a trailer every byte is art";
    // A trailer length greater than the 100 bytes at hand gives empty art, not a size that wraps
    // below zero.
    EXPECT_EQ(art_before_trailer(std::span(file).first(100), 128).size(), 0u);
}

TEST(ArtFormat, TheCharacterSetOfTheArt) {
    auto font = [](std::string name) {
        SauceFields f = record(1, 1);
        f.type_info_text = std::move(name);
        return f;
    };
    // Both strings spell a lower half block and a full block. 0xdc 0xdb is not valid UTF-8, since
    // 0xdb cannot continue the sequence that 0xdc opens, so the bytes alone tell the two apart.
    const std::string utf8 = "\xe2\x96\x84\xe2\x96\x88", cp437 = "\xdc\xdb";
    struct Case {
        const char* what;
        std::optional<SauceFields> sauce;
        const char* name;
        std::string start;
        // A set picked by hand, which wins over record and bytes. With nullopt the record decides,
        // and the bytes of an ANSI file count only when there is no record.
        std::optional<Charset> chosen;
        Charset set;
    };
    const Case cases[] = {
        {"no record, CP437 bytes", std::nullopt, "x.ans", cp437, std::nullopt, Charset::cp437},
        {"no record, UTF-8", std::nullopt, "x.ans", utf8, std::nullopt, Charset::utf8},
        {"a record keeps CP437 though the bytes are UTF-8", record(1, 1), "x.ans", utf8, std::nullopt, Charset::cp437},
        {"the record's Amiga font", font("Amiga Topaz 2+"), "x.ans", cp437, std::nullopt, Charset::latin1},
        {"the record's code page", font("IBM VGA 850"), "x.ans", utf8, std::nullopt, Charset::cp850},
        {"a picture is never UTF-8", std::nullopt, "x.bin", utf8, std::nullopt, Charset::cp437},
        {"a picture takes its record's font", font("IBM VGA 866"), "x.bin", cp437, std::nullopt, Charset::cp866},
        {"by hand over the record", font("Amiga Topaz 2+"), "x.ans", cp437, Charset::cp437, Charset::cp437},
        {"by hand over the bytes", std::nullopt, "x.ans", cp437, Charset::utf8, Charset::utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto choice = choose_format({}, c.sauce, c.name);
        EXPECT_EQ(art_charset(choice, c.sauce.has_value(), bytes(c.start), false, c.chosen), c.set);
    }
}

TEST(ArtFormat, TundraDrawTakesItsWidthFromTheRecordAsAnsiDoes) {
    // Command byte 1 moves to row 0, column 150, both big-endian, before x is drawn. Column 150
    // lies inside a width of 200 but outside 80, so the place of x shows which width the loader
    // used.
    const std::string art = "\x18TUNDRA24" + std::string("\x01") + be32(0) + be32(150) + "x";
    const struct {
        std::optional<SauceFields> sauce;
        int width;
    } cases[] = {{std::nullopt, 80}, {record(1, 8), 80}, {record(1, 8), 200}, {record(1, 8), 40}, {record(1, 8), 2000}};
    // Taken by copy, because the table is const and the width is written into the record.
    for (auto c : cases) {
        if (c.sauce) c.sauce->type_info[0] = static_cast<std::uint16_t>(c.width);
        const int want = c.width > 80 && c.width <= kArtMaxWidth ? c.width : 80;
        SCOPED_TRACE(c.width);
        const auto load = load_picture(choose_format(bytes(art), c.sauce, "x.tnd"), bytes(art));
        ASSERT_TRUE(load.ok());
        EXPECT_EQ(load.image.width, want);
        // A position inside the width is taken; one past it is none, and the glyph lands at the start.
        EXPECT_EQ(load.image.cells[want > 150 ? 150 : 0].ch, U'x');
    }
}
