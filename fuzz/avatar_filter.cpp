// Fuzz target for the Avatar filter: any bytes as the art. Fed whole or one
// byte at a time, the output is the same, and no longer than the longest
// expansion (a repeat: 255 characters from three bytes) allows.
#include "avatar_filter.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    const std::span<const std::uint8_t> in(data, size);
    std::string whole, bytewise;
    AvatarFilter a, b;
    a.feed(in, whole);
    for (std::size_t i = 0; i < size; ++i)
        b.feed(in.subspan(i, 1), bytewise);
    fuzz::require(whole == bytewise);
    fuzz::require(whole.size() <= 86 * size + 16);
    return 0;
}
