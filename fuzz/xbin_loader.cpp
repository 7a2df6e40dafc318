// Fuzz target for the XBin loader: any bytes as the art, through the checks every
// picture must pass; loading the same bytes twice gives the same picture.
#include "art_loaders.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    const std::span<const std::uint8_t> art(data, size);
    const ArtLoad load = load_xbin(art);
    fuzz::check_picture(load);
    fuzz::require(load_xbin(art).image.cells == load.image.cells);
    return 0;
}
