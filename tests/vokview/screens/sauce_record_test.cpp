// The SAUCE reader on hand-built files: where a record counts, how the comment
// block is located, and what the two cell writers put on the screen.
#include "sauce_record.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vok;
using vok::test::sauce;
using vok::testing::ScratchDir;

namespace {

// Copies by length, not up to a zero byte, so records with zero bytes inside arrive whole.
std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

struct ReadCase {
    const char* what;
    std::string file;
    bool found;
};

TEST(SauceRecord, RecordCountsOnlyAsTheLastBytesWithTheUpperCaseId) {
    // A record is 128 bytes, so the 127-byte case below lacks just its last byte.
    const std::string record = sauce("Title", "Author");
    const ReadCase cases[] = {
        {"empty file", "", false},
        {"shorter than a record", record.substr(0, 127), false},
        {"exactly one record", record, true},
        {"record after art", "art\x1a" + record, true},
        {"bytes after the record", record + "\x1a", false},
        {"transfer padding after the record", "art\x1a" + record + std::string(5, '\0'), false},
        {"lower-case id", sauce("Title", "Author", 0, "sauce"), false},
        {"id with one letter wrong", sauce("Title", "Author", 0, "SAUCF"), false},
        {"version field is ignored",
         [&] {
             // Works on a copy; the two version bytes follow the five-byte id, at offset 5.
             auto r = record;
             r.replace(5, 2, "zz");
             return r;
         }(),
         true},
        {"comment count larger than the file allows", sauce("Title", "Author", 5), true},
        {"255 comment lines in a small file", "x\x1a" + sauce("Title", "Author", 255), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = bytes_of(c.file);
        ByteSpanSource source(bytes);
        SauceRecord rec{};
        SauceComments comments{};
        EXPECT_EQ(read_sauce_from(source, rec, comments), c.found);
        if (c.found) {
            // Whatever its comment count claims, a found record must be exactly the last 128 bytes
            // of the file.
            EXPECT_EQ(std::string(rec.begin(), rec.end()), c.file.substr(c.file.size() - 128));
        }
    }
}

TEST(SauceRecord, CommentBlockIsLocatedByTheCountAndCappedAt645Bytes) {
    // Two comment lines: the block, its lines and the record, 261 bytes.
    const std::string two = "COMNT" + std::string(64, 'a') + std::string(64, 'b') + sauce("T", "A", 2);
    {
        // The art in front shows that the block is located from the end: 265 bytes less 128 for
        // the record, 2 * 64 for the lines and 5 for the id leaves offset 4.
        const auto bytes = bytes_of("art\x1a" + two);
        ByteSpanSource source(bytes);
        SauceRecord rec{};
        SauceComments comments{};
        ASSERT_TRUE(read_sauce_from(source, rec, comments));
        // The buffer holds all from the id to the end of the file, 5 + 128 + 128 = 261 bytes, the
        // record included; the rest stays zero.
        EXPECT_EQ(std::string(comments.begin(), comments.begin() + 261), two);
        EXPECT_EQ(std::string(comments.begin() + 261, comments.end()), std::string(645 - 261, '\0'));
    }
    // Ten lines: only the first 645 bytes of the 773-byte block are read.
    std::string ten = "COMNT";
    // A different digit fills each line, so a skipped or swapped line shows up in the comparison.
    for (char c = '0'; c <= '9'; ++c)
        ten += std::string(64, c);
    ten += sauce("T", "A", 10);
    const auto bytes = bytes_of(ten);
    ByteSpanSource source(bytes);
    SauceRecord rec{};
    SauceComments comments{};
    ASSERT_TRUE(read_sauce_from(source, rec, comments));
    // 645 is the id and ten full lines (5 + 640), so here nothing of the record fits in.
    EXPECT_EQ(std::string(comments.begin(), comments.end()), ten.substr(0, 645));
}

TEST(SauceRecord, DecodesEveryFieldLittleEndian) {
    std::string r = sauce("Rainy Night", "Kestrel", 3);
    // The replacements overwrite fields at their fixed offsets without changing the length; a text
    // of another size would shift every field behind it.
    r.replace(62, 5, "GROUP");
    r.replace(82, 8, "19940312");
    r.replace(90, 4, std::string("\x78\x56\x34\x12", 4));
    r[94] = 1;
    r[95] = 1;
    // The length is given because the bytes contain zeros; without it the string would end after
    // \x50. Low byte first, 50 00 reads as 80, 19 00 as 25 and 01 02 as 0x0201.
    r.replace(96, 8, std::string("\x50\x00\x19\x00\x01\x02\xff\xff", 8));
    r[105] = 0x13;
    r.replace(106, 7, "IBM VGA");
    const auto f = decode_sauce(bytes_of(r));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->version, "00");
    // Texts keep their padding: 11 letters and 24 spaces fill the 35-byte title, 7 and 13 the
    // 20-byte author. The font name below is filled to 22 bytes with zeros instead.
    EXPECT_EQ(f->title, "Rainy Night" + std::string(24, ' '));
    EXPECT_EQ(f->author, "Kestrel" + std::string(13, ' '));
    EXPECT_EQ(f->group.substr(0, 5), "GROUP");
    EXPECT_EQ(f->date, "19940312");
    EXPECT_EQ(f->file_size, 0x12345678u);
    EXPECT_EQ(f->data_type, 1);
    EXPECT_EQ(f->file_type, 1);
    EXPECT_EQ(f->type_info, (std::array<std::uint16_t, 4>{80, 25, 0x0201, 0xffff}));
    EXPECT_EQ(f->comment_lines, 3);
    EXPECT_EQ(f->flags, 0x13);
    EXPECT_EQ(f->type_info_text, "IBM VGA" + std::string(15, '\0'));

    EXPECT_FALSE(decode_sauce(bytes_of(sauce("T", "A", 0, "sauce"))));
    EXPECT_FALSE(decode_sauce(bytes_of(r.substr(0, 127))));
}

// The texts are shown in the set the record's font names: an Amiga font's
// Latin-1 é is CP437's 0x82 on the text page, a character CP437 lacks a '?';
// CP437 art keeps its bytes, control glyphs and all.
TEST(SauceRecord, TextsReachThePageInTheSetOfTheRecordsFont) {
    // In the 866 case 0x80 and 0x81 are Cyrillic letters, which CP437 lacks, while 0xDB is the
    // full block in both sets. An empty font name counts as CP437.
    const struct {
        const char* font;
        std::string title, shown;
    } cases[] = {
        {"Amiga Topaz 2+", "Caf\xe9 \xaf\xaf", "Caf\x82 ??"},
        {"Amiga MicroKnight", "\xc4\xd6\xdc", "\x8e\x99\x9a"},
        {"IBM VGA 866", "\x80\x81 \xdb", "?? \xdb"},
        {"IBM VGA", "\xdb\xb0\x01", "\xdb\xb0\x01"},
        {"", "Caf\x82", "Caf\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        SauceFields f;
        // Title and author get the same text, so one expected value proves that both are
        // converted.
        f.title = c.title;
        f.author = c.title;
        f.type_info_text = c.font;
        record_texts_for_page(f);
        EXPECT_EQ(f.title, c.shown);
        EXPECT_EQ(f.author, c.shown);
    }
    // The details a file's record gives, comments too.
    std::string r = sauce("Caf\xe9", "M\xfcller", 1);
    r.replace(106, 14, "Amiga Topaz 1+");
    // The id is a string of its own because \x1a written directly before it would take the C as
    // another hex digit. The comment is 6 bytes and 58 spaces, one full 64-byte line, matching the
    // count of 1 in the record.
    const std::string file = std::string("art\x1a") + "COMNT" + "\xa9 1994" + std::string(58, ' ') + r;
    const auto details = read_sauce_details(bytes_of(file));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->fields.title.substr(0, 4), "Caf\x82");
    EXPECT_EQ(details->fields.author.substr(0, 6), "M\x81ller");
    ASSERT_EQ(details->comments.size(), 1u);
    EXPECT_EQ(details->comments[0].substr(0, 6), "? 1994");
}

TEST(SauceReader, ReadsFilesByPathAndClearsItsBuffersOnEveryCall) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("ART.VOK", "art\x1a" + sauce("T", "A", 0));
    test::write_file("SHORT.VOK", "tiny");
    SauceReader reader;
    EXPECT_EQ(reader.record(), SauceRecord{});
    ASSERT_TRUE(reader.read_sauce("ART.VOK"));
    EXPECT_EQ(reader.record()[0], 'S');
    // Each miss leaves both buffers zero, whatever the last call read.
    for (const char* miss : {"", "SHORT.VOK", "MISSING.VOK", "."}) {
        SCOPED_TRACE(miss);
        // Fills the buffers again before each miss; otherwise the zeros checked below could be
        // left from the miss before.
        ASSERT_TRUE(reader.read_sauce("ART.VOK"));
        EXPECT_FALSE(reader.read_sauce(miss));
        EXPECT_EQ(reader.record(), SauceRecord{});
        EXPECT_EQ(reader.sauce_comments(), SauceComments{});
    }
}

TEST(SauceReader, CellWritersCutAuthorTo12AndWriteTheWholeTitle) {
    ScratchDir dir(ScratchDir::entered);
    std::string rec = sauce("A title of exactly thirty-five ch..", "Twenty-character-nm!");
    test::write_file("FULL.VOK", rec);
    rec = sauce("", "");
    // Offset 7 is the start of the title and 42 that of the 20-byte author. The explicit length 3
    // keeps the zero byte in the replacement.
    rec.replace(7, 3, std::string("ab\0", 3)); // zero bytes stand in the field
    rec.replace(42, 20, std::string(20, '\0'));
    test::write_file("ZERO.VOK", rec);
    test::write_file("NONE.VOK", "no record");

    MemoryPlatform p;
    Console con(p);
    // Differs from the 0x07 of untouched cells, so the attribute alone tells which cells a writer
    // has filled.
    con.set_text_attr(0x78);
    const auto row = [&](int r) { return row_text(con.machine(), r, 1, 40); };

    SauceReader reader;
    con.goto_xy(1, 1);
    reader.write_artist_cell(con, "FULL.VOK");
    con.goto_xy(1, 2);
    reader.write_title_cell(con, "FULL.VOK");
    EXPECT_EQ(row(1), "Twenty-chara                            ");
    EXPECT_EQ(row(2), "A title of exactly thirty-five ch..     ");
    // 35 cells written from column 1 leave the cursor in column 36.
    EXPECT_EQ(con.where_x(), 36);
    EXPECT_EQ(con.machine().cell(12, 1), (Cell{'a', 0x78}));
    // The cut ends the writing: cell 13 is untouched, not blanked.
    EXPECT_EQ(con.machine().cell(13, 1), (Cell{' ', 0x07}));

    // Zero bytes are cells of their own, shown blank; trailing spaces are written too.
    con.goto_xy(1, 3);
    reader.write_title_cell(con, "ZERO.VOK");
    EXPECT_EQ(con.machine().cell(3, 3), (Cell{0, 0x78}));
    EXPECT_EQ(con.machine().cell(35, 3), (Cell{' ', 0x78}));
    EXPECT_EQ(row(3), "ab                                      ");
    con.goto_xy(1, 4);
    reader.write_artist_cell(con, "ZERO.VOK");
    EXPECT_EQ(con.machine().cell(12, 4), (Cell{0, 0x78}));
    // Twelve zero bytes still move the cursor twelve cells, from column 1 to 13.
    EXPECT_EQ(con.where_x(), 13);

    // Without a record the cell keeps what it had.
    con.goto_xy(1, 5);
    con.write_text("keep");
    // Back to the start of the word, so a writer that put out even one blank would damage "keep"
    // or move the cursor.
    con.goto_xy(1, 5);
    reader.write_artist_cell(con, "NONE.VOK");
    reader.write_title_cell(con, "NONE.VOK");
    reader.write_title_cell(con, "");
    EXPECT_EQ(row(5), "keep                                    ");
    EXPECT_EQ(con.where_x(), 1);
}

TEST(SauceReader, ControlBytesOfAFieldStayInsideTheCell) {
    ScratchDir dir(ScratchDir::entered);
    test::write_file("CTRL.VOK", sauce("up\r\nand\bbell\a", "x"));
    MemoryPlatform p;
    Console con(p);
    // Row 6 of this window is its last, screen row 14. A line feed acted on there would scroll the
    // window, which the check of row 13 would show.
    con.set_window(39, 9, 76, 14);
    con.goto_xy(1, 6);
    SauceReader reader;
    reader.write_title_cell(con, "CTRL.VOK");
    // CR, LF, backspace and bell each take one cell and read back as "?", so the letters after
    // them keep their places.
    EXPECT_EQ(row_text(con.machine(), 14, 39, 53), "up??and?bell?  ");
    EXPECT_EQ(row_text(con.machine(), 13, 39, 53), "               ") << "the column did not scroll";
    EXPECT_EQ(p.bells, 0);
}

} // namespace
