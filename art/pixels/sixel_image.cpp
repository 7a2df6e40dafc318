// The image as palette indexes when it has few colours, else libsixel's own
// palette; libsixel's output context appends to a string.
#include "sixel_image.h"

#include <sixel/sixel.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vok {
namespace {

// Encodes an image through libsixel, whose output callback appends each piece to the result
// string. to_indexes first tries to give every colour its own palette entry; if that works,
// libsixel gets the indexes and that palette, otherwise it gets the RGB bytes and builds a palette
// itself. Both ways then share the same encode call and the same release of libsixel's objects.
int append(char* data, int size, void* priv) {
    static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
    return size;
}

// The palette (3 bytes a colour) and each pixel's index, or nothing past 256 colours.
bool to_indexes(const RgbImage& image, std::vector<unsigned char>& palette, std::vector<unsigned char>& indexes) {
    std::unordered_map<std::uint32_t, unsigned char> index_of;
    const std::size_t pixels = image.rgb.size() / 3;
    indexes.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &image.rgb[3 * i];
        const std::uint32_t key = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        // The index is the map's size before the insertion, so the first colour gets 0 and the
        // 256th gets 255. A 257th would wrap round to 0, but the size test below returns before
        // that index is used.
        auto [it, added] = index_of.try_emplace(key, static_cast<unsigned char>(index_of.size()));
        if (added) {
            if (index_of.size() > 256) return false;
            palette.insert(palette.end(), p, p + 3);
        }
        indexes[i] = it->second;
    }
    return true;
}

} // namespace

std::string sixel_image(const RgbImage& image) {
    std::string out;
    if (image.width <= 0 || image.height <= 0) return out;
    sixel_output_t* output = nullptr;
    if (SIXEL_FAILED(sixel_output_new(&output, append, &out, nullptr))) return {};
    std::vector<unsigned char> palette, pixels;
    const bool indexed = to_indexes(image, palette, pixels);
    sixel_dither_t* dither = nullptr;
    SIXELSTATUS status = sixel_dither_new(&dither, indexed ? static_cast<int>(palette.size() / 3) : 256, nullptr);
    if (SIXEL_SUCCEEDED(status)) {
        if (indexed) {
            sixel_dither_set_palette(dither, palette.data());
            sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
        } else {
            // This replaces the partly filled indexes left by to_indexes. It is a copy because
            // libsixel takes a pointer to writable pixels and the image is const.
            pixels = image.rgb;
            status = sixel_dither_initialize(dither, pixels.data(), image.width, image.height, SIXEL_PIXELFORMAT_RGB888,
                                             SIXEL_LARGE_AUTO, SIXEL_REP_AUTO, SIXEL_QUALITY_HIGH);
        }
        sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
        if (SIXEL_SUCCEEDED(status)) status = sixel_encode(pixels.data(), image.width, image.height, 3, dither, output);
        sixel_dither_unref(dither);
    }
    sixel_output_unref(output);
    // An encode that fails midway may already have appended data, so the partial string is
    // dropped.
    return SIXEL_SUCCEEDED(status) ? out : std::string{};
}

} // namespace vok
