// How many samples of a stretch of the tone line sound (are not silence).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

inline long count_sounding(const std::vector<std::int16_t>& samples) {
    return static_cast<long>(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }));
}
