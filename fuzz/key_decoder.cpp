// Fuzz entry for the terminal key decoder: any byte stream, as a terminal or
// a paste may send it. Beyond not faulting, the keys must not depend on how
// the bytes were split into reads that arrive at the same moment, nothing may
// stay pending once the Esc wait has run out, and every key is either a
// character or an extended key with a scan code.
#include "key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::uint64_t now = 1000;

    vok::KeyDecoder whole;
    std::vector<vok::KeyEvent> at_once;
    whole.feed(input, now, at_once);
    whole.timeout(now + vok::KeyDecoder::kEscTimeoutMs, at_once);
    require(!whole.deadline());

    vok::KeyDecoder split;
    std::vector<vok::KeyEvent> in_pieces;
    // Pieces of 1 to 7 bytes, the lengths taken from the data itself.
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(size - at, 1 + data[at] % 7);
        split.feed(input.subspan(at, n), now, in_pieces);
        at += n;
    }
    split.timeout(now + vok::KeyDecoder::kEscTimeoutMs, in_pieces);
    require(at_once == in_pieces);

    for (const vok::KeyEvent& e : at_once) {
        if (e.is_break) continue;
        require((e.key.ascii != 0) != (e.key.scan != 0));
    }
    return 0;
}
