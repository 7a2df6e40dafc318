// The byte-class column of a parser's state table: every byte's class looked
// up once at compile time from the parser's own rule, so a step reads one
// entry instead of running the rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vok {

template <class Class, class Classify> constexpr std::array<Class, 256> byte_classes(Classify classify) {
    std::array<Class, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = classify(static_cast<std::uint8_t>(b));
    return table;
}

} // namespace vok
