// A file opened as art through each source: a file and a stream of the same
// bytes give the same art and the same trailer, whatever pieces the stream
// comes in; a stream's art comes out before its end wherever no trailer can
// begin; and what only looks like a trailer is art.
#include "art_source.h"
#include "piece_stream.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vok;
using vok::testing::PieceStream;

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Read {
    std::string art;
    ArtTrailer trailer; // the file's, or the stream's found at its end
};

Read read_all(ArtSource& source) {
    OpenedArt opened = open_art(source, "ART.ANS");
    Read r;
    for (auto piece = opened.reader.next(); !piece.empty(); piece = opened.reader.next())
        r.art.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    EXPECT_TRUE(opened.reader.at_end());
    EXPECT_EQ(opened.reader.error(), 0);
    r.trailer = source.seekable() ? opened.trailer : opened.reader.stream_trailer();
    return r;
}

TEST(ArtSource, AFileAndAStreamOfTheSameBytesGiveTheSameArtAndTrailer) {
    std::string ice = test::sauce("T", "A");
    ice[105] = 0x01;
    const std::string comment = "COMNT" + std::string(64, 'c');
    const std::string long_art(100000, 'a');
    struct Case {
        const char* what;
        std::string file;
        std::string art;
        std::uint32_t trailer_bytes;
        bool ice;
    };
    const Case cases[] = {
        {"no trailer", "plain art\r\n", "plain art\r\n", 0, false},
        {"empty", "", "", 0, false},
        {"a record with no 0x1A before it", "art\r\n" + ice, "art\r\n", 128, true},
        {"0x1A, comments and the record", "art\x1a" + comment + test::sauce("T", "A", 1), "art\x1a", 197, false},
        {"art longer than the longest trailer", long_art + ice, long_art, 128, true},
        {"the ids inside the art, far from its end", "SAUCE00 COMNT" + long_art + ice, "SAUCE00 COMNT" + long_art, 128,
         true},
        {"a record's id at the end that is no record", "art SAUCE00 and more", "art SAUCE00 and more", 0, false},
        {"the start of an id cut off by the end", "art SAU", "art SAU", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource file(bytes_of(c.file));
        const Read from_file = read_all(file);
        EXPECT_EQ(from_file.art, c.art);
        EXPECT_EQ(from_file.trailer.bytes, c.trailer_bytes);
        EXPECT_EQ(from_file.trailer.ice_colours, c.ice);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
            SCOPED_TRACE(piece);
            PieceStream stream(bytes_of(c.file), piece);
            const Read from_stream = read_all(stream);
            EXPECT_EQ(from_stream.art, c.art);
            EXPECT_EQ(from_stream.trailer.bytes, c.trailer_bytes);
            EXPECT_EQ(from_stream.trailer.ice_colours, c.ice);
        }
    }
}

// Held back is only what could be a trailer: art from a stream that has not
// ended comes out as it is read, up to where a "SAUCE" or "COMNT" could begin.
TEST(ArtSource, AStreamsArtComesOutBeforeItsEnd) {
    const std::string art = "line one\r\nline two\r\n" + std::string(20000, 'x') + "SAUCE00 is not yet known";
    PieceStream stream(bytes_of(art), 10);
    OpenedArt opened = open_art(stream, "-");
    const auto first = opened.reader.next();
    EXPECT_FALSE(first.empty());
    EXPECT_LT(stream.given(), 100u) << "the first piece waited for more than a few reads";
    std::string out(reinterpret_cast<const char*>(first.data()), first.size());
    std::size_t given_at_held = 0;
    for (auto piece = opened.reader.next(); !piece.empty(); piece = opened.reader.next()) {
        out.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        if (given_at_held == 0 && out.size() == art.find("SAUCE")) given_at_held = stream.given();
    }
    EXPECT_EQ(out, art);
    EXPECT_LT(given_at_held, art.size()) << "the art before the id came out before the stream's end";
}

} // namespace
