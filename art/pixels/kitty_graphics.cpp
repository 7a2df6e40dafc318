// The payload encoded once, then cut into chunks.
#include "kitty_graphics.h"

#include "png_writer.h"

#include <algorithm>

namespace vok {

// Builds the terminal commands as plain strings. kitty_image writes the keys first, then turns the
// picture into base64, either straight from its RGB bytes or from a PNG that png_of makes in
// memory through PngWriter, and last wraps slices of that text in escape sequences. Encoding comes
// before cutting, so padding can stand only at the very end of the payload. No state is kept
// between calls; the id in the placement is what ties a later kitty_delete to an image.
std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of 3 bytes becomes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One byte left over gives two digits and two padding signs, two give three digits and one:
    // the single byte 0x4D becomes "TQ==".
    if (const std::size_t left = bytes.size() - i; left > 0) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (left == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

constexpr std::size_t kChunk = 4096;

std::vector<std::uint8_t> png_of(const RgbImage& image) {
    MemoryOutput out;
    PngWriter png(out, static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                  colours_of(image));
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y)
        png.pixel_row(std::span(image.rgb).subspan(static_cast<std::size_t>(y) * row, row));
    png.finish();
    return std::move(out.bytes_);
}

} // namespace

std::string kitty_image(const RgbImage& image, KittyPayload payload, KittyPlacement placement) {
    std::string keys = "a=T,q=2,C=1,i=" + std::to_string(placement.id);
    if (payload == KittyPayload::png) {
        keys += ",f=100";
    } else {
        keys += ",f=24,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height);
    }
    if (placement.columns > 0) keys += ",c=" + std::to_string(placement.columns);
    if (placement.rows > 0) keys += ",r=" + std::to_string(placement.rows);
    const std::string data = payload == KittyPayload::png ? base64(png_of(image)) : base64(image.rgb);

    std::string out;
    out.reserve(data.size() + data.size() / kChunk * 12 + keys.size() + 16);
    std::size_t at = 0;
    // The body runs once even for empty data, so a command with the keys and m=0 still goes out.
    do {
        const std::size_t n = std::min(kChunk, data.size() - at);
        // With 5,000 characters the first chunk takes 4,096 and says m=1, the second takes 904 and
        // says m=0.
        const bool more = at + n < data.size();
        out += "\x1b_G";
        out += at == 0 ? keys + "," : std::string("q=2,");
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, n);
        out += "\x1b\\";
        at += n;
    } while (at < data.size());
    return out;
}

std::string kitty_delete(std::uint32_t id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

std::string_view kitty_query() { return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"; }

} // namespace vok
