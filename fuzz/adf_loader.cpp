// Fuzz target for the ArtWorx loader: any bytes as the art. What loads must be
// the BIN of the bytes after the palette and font at 80 columns, with iCE.
#include "art_loaders.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    const std::span<const std::uint8_t> art(data, size);
    const ArtLoad load = load_adf(art);
    fuzz::check_picture(load);
    constexpr std::size_t kData = 1 + 192 + 4096;
    fuzz::require(load.ok() == (size >= kData));
    if (!load.ok()) return 0;
    fuzz::require(load.image.ice_colours && load.image.width == 80);
    fuzz::require(load.image.cells == load_bin(art.subspan(kData), 80, true).image.cells);
    return 0;
}
