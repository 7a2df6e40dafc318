// Fuzz target for the picture source reader: any text is either refused with
// a line number inside it or read into bytes that the writer's source gives
// back unchanged; and any bytes come back from the source written for them.
#include "picture_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = vok::picture::parse_source(text);
    if (parsed.ok()) {
        if (parsed.bytes.size() > 50 * 160) std::abort();
        if (vok::picture::parse_source(vok::picture::write_source(parsed.bytes)).bytes != parsed.bytes) std::abort();
    } else {
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (parsed.error_line < 1 || parsed.error_line > lines || !parsed.bytes.empty()) std::abort();
    }
    const auto back = vok::picture::parse_source(vok::picture::write_source({data, std::min<std::size_t>(size, 8000)}));
    if (!back.ok() || !std::equal(back.bytes.begin(), back.bytes.end(), data, data + std::min<std::size_t>(size, 8000)))
        std::abort();
    return 0;
}
