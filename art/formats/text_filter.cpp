// The filter of each text format, chosen once.
#include "text_filter.h"

namespace vok {

// For any other format the variant keeps its initial monostate, which passes_through() tests for
// and feed() answers by copying the bytes.
ArtTextFilter::ArtTextFilter(ArtFormat format) {
    if (format == ArtFormat::pcboard) filter_ = PcboardFilter{};
    if (format == ArtFormat::avatar) filter_ = AvatarFilter{};
}

void ArtTextFilter::feed(std::span<const std::uint8_t> in, std::string& out) {
    if (auto* p = std::get_if<PcboardFilter>(&filter_))
        p->feed(in, out);
    else if (auto* a = std::get_if<AvatarFilter>(&filter_))
        a->feed(in, out);
    else
        out.append(reinterpret_cast<const char*>(in.data()), in.size());
}

void ArtTextFilter::finish(std::string& out) {
    // Only the PCBoard filter has an end step here; for the other alternatives nothing is
    // appended.
    if (auto* p = std::get_if<PcboardFilter>(&filter_)) p->finish(out);
}

} // namespace vok
