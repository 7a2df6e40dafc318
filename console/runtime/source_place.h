// The place a run-time error names: the call site of the failing operation.
// It is std::source_location where the standard library offers it; elsewhere
// the compiler's file and line built-ins, which name a nearby place instead.
#pragma once

#include <version>

#ifdef __cpp_lib_source_location
#include <source_location>

namespace vok {
using SourcePlace = std::source_location;
} // namespace vok

#else

namespace vok {

class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         unsigned line = __builtin_LINE()) noexcept {
        SourcePlace place;
        place.file_ = file;
        place.line_ = line;
        return place;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
};

} // namespace vok

#endif
