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

private:
    std::variant<std::monostate, PcboardFilter, AvatarFilter> filter_;
};

} // namespace vok
