// Fuzz entry for the terminal key decoder: any byte stream, as a terminal or
// a paste may send it. Beyond not faulting, the events must not depend on how
// the bytes were split into reads that arrive at the same moment, nothing may
// stay pending once the longest wait has run out, every key is either a
// character or an extended key with a scan code, and every reply holds values
// a terminal can send. An odd first byte has the decoders await the start-up
// reports, so the rendition report's strings are read too.
#include "terminal/key_decoder.h"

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
    const std::uint64_t later = now + vok::KeyDecoder::kReplyTimeoutMs;

    const bool awaiting = size > 0 && (data[0] & 1) != 0;
    auto decoder = [&] {
        vok::KeyDecoder d;
        if (awaiting) {
            d.expect_cursor_report();
            d.expect_rendition_report();
            d.expect_graphics_answer();
        }
        return d;
    };

    vok::KeyDecoder whole = decoder();
    std::vector<vok::InputEvent> at_once;
    whole.feed(input, now, at_once);
    whole.timeout(later, at_once);
    require(!whole.deadline());

    vok::KeyDecoder split = decoder();
    std::vector<vok::InputEvent> in_pieces;
    // Pieces of 1 to 7 bytes, the lengths taken from the data itself.
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min<std::size_t>(size - at, 1 + data[at] % 7);
        split.feed(input.subspan(at, n), now, in_pieces);
        at += n;
    }
    split.timeout(later, in_pieces);
    require(at_once == in_pieces);

    for (const vok::InputEvent& e : at_once) {
        switch (e.kind) {
        case vok::InputEvent::Kind::key: require((e.key.ascii != 0) != (e.key.scan != 0)); break;
        case vok::InputEvent::Kind::ctrl_break: break;
        case vok::InputEvent::Kind::reply:
            require(e.reply.row >= 0 && e.reply.col >= 0 && e.reply.colour_index >= 0 && e.reply.colour_index <= 255);
            if (e.reply.rgb_foreground) require(e.reply.red <= 255 && e.reply.green <= 255 && e.reply.blue <= 255);
            break;
        }
    }
    return 0;
}
