// Fuzz entry for the art of a file as the display plays it: any bytes as a
// whole file. The trailer found must start with "COMNT" or "SAUCE" and lie
// inside the file; the lines split from the art must equal a plain model of
// the line rules (CR, CR LF or a lone LF ends a line, the first 0x1A ends the
// art, a last line without its end still ends), whatever pieces the art is
// fed in.
#include "art_lines.h"
#include "sauce.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// The art with every line end written as CR LF; a last line without one stays so.
std::string model(std::span<const std::uint8_t> art) {
    std::string out;
    for (std::size_t i = 0; i < art.size() && art[i] != 0x1A; ++i) {
        if (art[i] == '\r' || art[i] == '\n') {
            out += "\r\n";
            if (art[i] == '\r' && i + 1 < art.size() && art[i + 1] == '\n') ++i;
        } else {
            out += static_cast<char>(art[i]);
        }
    }
    return out;
}

std::string split(std::span<const std::uint8_t> art, std::size_t piece) {
    std::string out;
    vok::ArtLines lines;
    auto text = [&out](std::span<const std::uint8_t> b) { out.append(b.begin(), b.end()); };
    auto line_end = [&out] {
        out += "\r\n";
        return true;
    };
    for (std::size_t at = 0; at < art.size(); at += piece)
        if (!lines.feed(art.subspan(at, std::min(piece, art.size() - at)), text, line_end)) break;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    vok::ByteSpanSource source(file);
    vok::SauceRecord record{};
    vok::SauceComments comments{};
    const bool found = vok::read_sauce_from(source, record, comments);
    const std::size_t trailer = vok::sauce_trailer_bytes(found, record, comments);
    require(trailer <= size);
    require(found == (trailer > 0));
    if (trailer > 0) {
        const std::string id(reinterpret_cast<const char*>(data + size - trailer), 5);
        require(id == (trailer == vok::kSauceRecord ? "SAUCE" : "COMNT"));
    }

    const auto art = file.first(size - trailer);
    const std::string expected = model(art);
    const std::size_t piece = size > 0 ? data[0] % 7 + 1 : 1;
    require(split(art, art.size() + 1) == expected);
    require(split(art, piece) == expected);
    return 0;
}
