// Fuzz target for the BIN loader: the first byte gives the width (as a
// record's file type does, times two), the rest is the art. Every cell must be
// the pair at its place, and the rows whole.
#include "art_loaders.h"
#include "cp437.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    if (size == 0) return 0;
    const int width = 2 * data[0];
    const std::span<const std::uint8_t> art(data + 1, size - 1);
    const ArtLoad load = load_bin(art, width, (data[0] & 1) != 0);
    fuzz::check_picture(load);
    fuzz::require(load.ok() == (width > 0));
    if (!load.ok()) return 0;
    const std::size_t pairs = art.size() / 2;
    fuzz::require(load.image.cells.size() == (pairs + width - 1) / width * width);
    for (std::size_t i = 0; i < load.image.cells.size(); ++i) {
        const ArtCell want = i < pairs ? ArtCell{cp437_to_unicode(art[2 * i]), art[2 * i + 1]} : ArtCell{};
        fuzz::require(load.image.cells[i] == want);
    }
    return 0;
}
