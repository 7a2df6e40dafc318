// Fuzz entry for a file opened as art: any bytes, read as a file from memory
// and as a stream in pieces of 1 to 8 bytes, must give the same art (the bytes
// before the trailer), the same trailer and the same choice of format; the
// stream's first bytes come out no later than the stream's end.
#include "art_source.h"
#include "piece_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::string art_of(vok::OpenedArt& opened) {
    std::string art;
    for (auto piece = opened.reader.next(); !piece.empty(); piece = opened.reader.next())
        art.append(piece.begin(), piece.end());
    require(opened.reader.at_end() && opened.reader.error() == 0);
    return art;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    vok::MemorySource memory(file);
    vok::OpenedArt from_file = vok::open_art(memory, "x.ans");
    const std::string file_art = art_of(from_file);
    require(file_art.size() + from_file.trailer.bytes == size);
    require(file_art.empty() || std::memcmp(file_art.data(), data, file_art.size()) == 0);

    vok::testing::PieceStream stream(file, size > 0 ? data[size - 1] % 8 + 1 : 1);
    vok::OpenedArt from_stream = vok::open_art(stream, "x.ans");
    const std::string stream_art = art_of(from_stream);
    require(stream_art == file_art);
    const vok::ArtTrailer& end = from_stream.reader.stream_trailer();
    require(end.bytes == from_file.trailer.bytes && end.ice_colours == from_file.trailer.ice_colours);
    // Without the record the choice can only look at the first bytes and the name.
    if (!from_file.trailer.fields) require(from_stream.format.format == from_file.format.format);
    return 0;
}
