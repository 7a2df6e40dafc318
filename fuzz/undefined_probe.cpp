// Built in the fuzz preset only, as a check of the fuzz build itself: this
// target overflows a signed int on any input whose first byte is 0xFF, so the
// fuzzer must stop there with a finding, which it does only when the
// sanitizer treats undefined behaviour as fatal instead of going on.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    volatile int top = INT_MAX;
    if (size > 0 && data[0] == 0xFF) return top + data[0] > 0;
    return 0;
}
