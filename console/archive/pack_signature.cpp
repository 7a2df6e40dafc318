// The signatures as a table of bytes at offsets, tried in order; the
// extensions as a table of endings.
#include "archive/pack_signature.h"

#include <algorithm>
#include <array>
#include <string>

namespace vok {

namespace {

// A pack's kind is told by pack_kind, which tries the fixed signatures first and the LHA pattern
// last. The extension is tested once and backs up the weaker signatures; it never makes a pack
// without matching bytes. A head too short for a signature just fails to match it.
struct Signature {
    PackKind kind;
    std::size_t offset;
    std::string_view bytes;
    bool needs_extension;
};

using namespace std::string_view_literals;

// The sv suffix keeps the zero bytes inside a signature, which a plain C string would end at.
// "\xFD" stands apart from "7zXZ" because a hex escape would take the 7 as another digit. The
// first match wins, and the furthest signature ends at 257 + 5 = 262, which is kPackHeadBytes; one
// reaching further needs that raised.
constexpr std::array kSignatures{
    Signature{PackKind::zip, 0, "PK\x03\x04"sv, false},
    Signature{PackKind::zip, 0, "PK\x05\x06"sv, false}, // an empty ZIP: its end record alone
    Signature{PackKind::rar, 0, "Rar!\x1A\x07\x00"sv, false},
    Signature{PackKind::rar, 0, "Rar!\x1A\x07\x01\x00"sv, false},
    Signature{PackKind::seven_zip, 0, "7z\xBC\xAF\x27\x1C"sv, false},
    Signature{PackKind::cab, 0, "MSCF\0\0\0\0"sv, false},
    Signature{PackKind::tar, 257, "ustar"sv, false},
    Signature{PackKind::compressed_tar, 0,
              "\xFD"
              "7zXZ\0"sv,
              true},
    Signature{PackKind::compressed_tar, 0, "BZh"sv, true},
    Signature{PackKind::compressed_tar, 0, "\x1F\x8B\x08"sv, true},
    Signature{PackKind::compressed_tar, 0, "\x28\xB5\x2F\xFD"sv, true}, // zstd
    Signature{PackKind::arj, 0, "\x60\xEA"sv, true},
};

// Extensions of packs, lower case, with their dot.
constexpr std::array kExtensions{".zip"sv,  ".rar"sv,    ".7z"sv,      ".lzh"sv,    ".lha"sv,    ".arj"sv,
                                 ".cab"sv,  ".tar"sv,    ".tgz"sv,     ".tbz"sv,    ".tbz2"sv,   ".txz"sv,
                                 ".tzst"sv, ".tar.gz"sv, ".tar.bz2"sv, ".tar.xz"sv, ".tar.zst"sv};

// The size is checked before the iterator is moved. The cast matters where char is signed: there
// '\xFD' is -3 and would never equal the byte 253.
bool at(std::span<const std::uint8_t> head, std::size_t offset, std::string_view bytes) {
    return head.size() >= offset + bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(offset),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// LHA: a header length, its checksum, then a method such as "-lh5-" or "-lz4-".
bool lha_method(std::span<const std::uint8_t> head) {
    // In "-lh5-" at offset 2, the family 'h' is byte 4, the variant '5' byte 5 and the closing '-'
    // byte 6, hence seven bytes at least.
    if (head.size() < 7 || head[2] != '-' || head[3] != 'l' || head[6] != '-') return false;
    const char family = static_cast<char>(head[4]), variant = static_cast<char>(head[5]);
    if (family == 'h') return (variant >= '0' && variant <= '7') || variant == 'd';
    if (family == 'z') return variant == 's' || variant == '4' || variant == '5';
    return false;
}

} // namespace

bool has_pack_extension(std::string_view name) {
    std::string low(name);
    std::transform(low.begin(), low.end(), low.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The name must be longer than the ending, so a file called just ".zip" does not count. ".gz"
    // alone is not listed: "A.TAR.GZ" matches, "A.GZ" does not.
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view ext) { return low.size() > ext.size() && low.ends_with(ext); });
}

PackKind pack_kind(std::span<const std::uint8_t> head, std::string_view name) {
    const bool extension = has_pack_extension(name);
    for (const auto& s : kSignatures)
        if (at(head, s.offset, s.bytes) && (extension || !s.needs_extension)) return s.kind;
    if (extension && lha_method(head)) return PackKind::lha;
    return PackKind::none;
}

} // namespace vok
