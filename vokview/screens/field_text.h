// The texts of a record's fields as the panels show them: trailing blanks
// and NULs dropped, a date of CCYYMMDD as CCYY-MM-DD, a size in groups of
// three digits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace vok {

inline std::string trimmed(std::string_view field) {
    const auto end = field.find_last_not_of(std::string_view(" \0", 2));
    return std::string(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// CCYYMMDD as CCYY-MM-DD; anything else as it is, trimmed.
inline std::string shown_date(std::string_view date) {
    const bool digits =
        date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return trimmed(date);
    return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2));
}

inline std::string grouped(std::uintmax_t n) {
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

} // namespace vok
