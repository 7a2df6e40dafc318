// Fuzz target for the TundraDraw loader: any bytes as the art, through the checks every
// picture must pass; loading the same bytes twice gives the same picture.
#include "art_loaders.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    fuzz::check_loader([](std::span<const std::uint8_t> art) { return load_tundra(art); },
                       std::span<const std::uint8_t>(data, size));
    return 0;
}
