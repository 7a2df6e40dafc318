// Fuzz target for the PCBoard filter: any bytes as the art. Fed whole or in
// two pieces split where the first byte says, the output is the same, and no
// complete colour code is left in it as text.
#include "pcboard_filter.h"
#include "picture_check.h"

#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vok;
    const std::span<const std::uint8_t> in(data, size);
    std::string whole, pieces;
    PcboardFilter a, b;
    a.feed(in, whole);
    a.finish(whole);
    const std::size_t split = size ? data[0] % size : 0;
    b.feed(in.first(split), pieces);
    b.feed(in.subspan(split), pieces);
    b.finish(pieces);
    fuzz::require(whole == pieces);
    for (std::size_t at = whole.find("@X"); at != std::string::npos; at = whole.find("@X", at + 1))
        fuzz::require(at + 3 >= whole.size() || !std::isxdigit(static_cast<unsigned char>(whole[at + 2])) ||
                      !std::isxdigit(static_cast<unsigned char>(whole[at + 3])));
    return 0;
}
