// Fuzz target for the PNG export: the first byte picks the letter spacing,
// the stretch and the file's extension, the rest is a whole art file through
// the record, the choice of format and its loader or the ANSI driver, into
// the pixel sink and out as a PNG in memory. The sink stays within its
// limit; a refused picture writes nothing; a written one is a PNG whose
// header gives the picture's size and which ends in IEND. Only the first
// 160 cells (or the first row, if wider) are drawn, so each input stays quick.
#include "png_export.h"
#include "ansi_driver.h"
#include "art_canvas.h"
#include "art_format.h"
#include "picture_check.h"
#include "text_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Keeps the first 33 bytes (signature and header) and the last 12 (IEND).
struct PngEnds : vok::ByteOutput {
    std::vector<std::uint8_t> head, tail;
    std::size_t total = 0;
    bool write(std::span<const std::uint8_t> bytes) override {
        const std::size_t head_part = std::min(bytes.size(), 33 - head.size());
        head.insert(head.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head_part));
        tail.insert(tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 12)),
                    bytes.end());
        if (tail.size() > 12) tail.erase(tail.begin(), tail.end() - 12);
        total += bytes.size();
        return true;
    }
};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    if (size == 0) return 0;
    static const char* const kNames[] = {"a.ans", "a.bin", "a.xb", "a.adf", "a.idf", "a.tnd", "a.pcb", "a.avt"};
    const RasterOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0};
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    ByteSpanSource source(file);
    const ArtTrailer trailer = read_art_trailer(source);
    const FormatChoice choice =
        choose_format(file.first(std::min<std::size_t>(file.size(), 16)), trailer.fields, kNames[(data[0] >> 2) % 8]);
    if (!choice.not_art.empty()) return 0;
    const auto art = art_before_trailer(file, trailer.bytes);

    std::optional<PixelArtSink> sink;
    if (is_picture(choice.format)) {
        const ArtLoad load = load_picture(choice, art);
        if (!load.ok()) return 0;
        sink.emplace(load.image.width);
        sink->set_palette(load.image.palette);
        for (int r = 0; r < load.image.rows(); ++r)
            sink->row_scrolled_off(load.image.row(r), load.image.ice_colours);
    } else {
        const int width = trailer.fields && trailer.fields->type_info[0] ? trailer.fields->type_info[0] : 80;
        sink.emplace(std::clamp(width, 1, kArtMaxWidth));
        ArtCanvas canvas(sink->art().width, 25, &*sink);
        sink->set_palette(canvas.palette);
        AnsiDriver driver(canvas);
        ArtTextFilter filter(choice.format);
        filter.pass(art, [&](std::span<const std::uint8_t> bytes) { driver.feed(bytes); });
        filter.pass_end([&](std::span<const std::uint8_t> bytes) { driver.feed(bytes); });
        canvas.flush();
    }
    fuzz::require(sink->art().rows() == 0 || png_refusal(sink->art().width, sink->art().rows(), {true, true}).empty());

    PixelArt drawn = sink->art();
    drawn.cells.resize(std::min<std::size_t>(drawn.cells.size(),
                                             static_cast<std::size_t>(std::max(1, 160 / drawn.width) * drawn.width)));
    PngEnds out;
    const std::string error = write_png(drawn, options, out);
    if (!png_refusal(drawn.width, drawn.rows(), options).empty()) {
        fuzz::require(!error.empty() && out.total == 0);
        return 0;
    }
    fuzz::require(error.empty() && out.head.size() == 33 && out.tail.size() == 12);
    fuzz::require(std::memcmp(out.head.data(), "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) == 0);
    const PixelSize pixels = picture_pixels(drawn.width, drawn.rows(), options);
    fuzz::require(be32(&out.head[16]) == pixels.width && be32(&out.head[20]) == pixels.height);
    fuzz::require(std::memcmp(out.tail.data(), "\0\0\0\0IEND", 8) == 0);
    return 0;
}
