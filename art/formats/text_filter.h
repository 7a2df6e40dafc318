// The text of an art file as the ANSI driver takes it, whatever its text
// format: ANSI as it is, PCBoard and Avatar through their filters. The
// player feeds the art's pieces through one of these before it splits lines.
#pragma once

#include "art_format.h"
#include "avatar_filter.h"
#include "pcboard_filter.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace vok {

class ArtTextFilter {
public:
    // A picture format has no text; it passes through as ANSI would.
    explicit ArtTextFilter(ArtFormat format);
    // True when the driver's bytes are the file's own (no copy is needed).
    bool passes_through() const { return std::holds_alternative<std::monostate>(filter_); }
    // The driver's bytes for the next piece of the art, appended to `out`.
    void feed(std::span<const std::uint8_t> in, std::string& out);
    // At the end of the art: whatever an unfinished code held back.
    void finish(std::string& out);

    // The driver's bytes for `in` handed to `take` (a span in), without a copy
    // when they are the file's own; gives what `take` gives.
    template <class Take> auto pass(std::span<const std::uint8_t> in, Take&& take) {
        if (passes_through()) return take(in);
        scratch_.clear();
        feed(in, scratch_);
        return take(scratch());
    }
    // The end of the art likewise: whatever an unfinished code held back.
    template <class Take> auto pass_end(Take&& take) {
        scratch_.clear();
        finish(scratch_);
        return take(scratch());
    }

private:
    std::span<const std::uint8_t> scratch() const {
        return {reinterpret_cast<const std::uint8_t*>(scratch_.data()), scratch_.size()};
    }

    std::variant<std::monostate, PcboardFilter, AvatarFilter> filter_;
    std::string scratch_;
};

} // namespace vok
