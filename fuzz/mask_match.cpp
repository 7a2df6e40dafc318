// Fuzz entry for the DOS mask matcher: the input is a mask and a name split
// at the first newline. Beyond not faulting, the matcher must keep the rules
// every mask obeys: "*.*" takes every name, a name matches itself as a mask,
// and letter case never matters.
#include "files/dir_search.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view mask = input.substr(0, newline);
    const std::string_view name = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    const bool matches = vok::dos_mask_match(mask, name);
    require(vok::dos_mask_match(upper(mask), name) == matches);
    require(vok::dos_mask_match(mask, upper(name)) == matches);
    require(vok::dos_mask_match("*.*", name));
    require(vok::dos_mask_match(name, name));
    return 0;
}
