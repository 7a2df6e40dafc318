// Fuzz target for the control sequence parameter collector: each input byte,
// folded into 0x20-0x3F (the bytes between ESC [ and a final byte), goes to the
// collector and to a plain model that keeps every parameter whole as a list;
// what the collector reports must be the model's first 16 parameters,
// saturated at 9999, with the same marker, parts, intermediates and faults.
// A second collector takes the same bytes in runs (add_run, up to each
// intermediate or refused byte) and must end as the first.
#include "csi_params.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

struct Model {
    std::vector<long> values;
    std::vector<bool> parts; // values[i] came after a ':'
    bool begun = false;
    int intermediates = 0;
    std::uint8_t marker = 0;
    bool malformed = false;

    // False for a byte out of place, which is left out.
    bool add(std::uint8_t b) {
        const bool parameter = b >= 0x30 && b <= 0x3B;
        if (b < 0x30) {
            ++intermediates;
        } else if (intermediates != 0 || (!parameter && (begun || marker != 0))) {
            malformed = true;
            return false;
        } else if (!parameter) {
            marker = b;
        } else {
            if (!begun) values.push_back(0), parts.push_back(false);
            begun = true;
            if (b <= '9') {
                values.back() = std::min(values.back() * 10 + (b - '0'), 1'000'000L);
            } else {
                values.push_back(0);
                parts.push_back(b == ':');
            }
        }
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vok::CsiParams collector;
    Model model;
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<std::uint8_t>(0x20 + (data[i] & 0x1F));
        require(collector.add(b) == model.add(b));
    }
    constexpr std::size_t kKept = vok::CsiParams::kMaxParams;
    require(collector.count() == std::min(model.values.size(), kKept));
    bool saturated = false;
    for (std::size_t i = 0; i < kKept + 2; ++i) {
        const long value = i < model.values.size() && i < kKept ? model.values[i] : 0;
        require(collector[i] == std::min(value, long{vok::CsiParams::kMaxValue}));
        require(collector.is_sub(i) == (i < model.values.size() && i < kKept && model.parts[i]));
        saturated |= value > vok::CsiParams::kMaxValue;
    }
    require(collector.saturated() == saturated);
    require(collector.has_subs() == (std::find(model.parts.begin(), model.parts.end(), true) != model.parts.end()));
    require(collector.marker() == model.marker);
    require(collector.intermediates() == model.intermediates);
    require(collector.malformed() == model.malformed);
    require(collector.empty() == (!model.begun && model.marker == 0 && model.intermediates == 0));

    std::vector<std::uint8_t> folded(size);
    for (std::size_t i = 0; i < size; ++i)
        folded[i] = static_cast<std::uint8_t>(0x20 + (data[i] & 0x1F));
    vok::CsiParams runs;
    for (std::size_t i = 0; i < size;) {
        if (folded[i] < 0x30) {
            runs.add(folded[i++]);
            continue;
        }
        const vok::CsiParams::Run run = runs.add_run(std::span(folded).subspan(i));
        require(run.taken > 0);
        i += run.taken;
    }
    require(runs == collector);
    return 0;
}
