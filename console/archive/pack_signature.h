// Whether a file is a pack, told cheaply from its first bytes and its name,
// so a catalogue can list packs among thousands of art files without opening
// any. Long signatures (ZIP, RAR, 7z, CAB, XZ, bzip2, tar's "ustar") count
// alone; short ones that art could begin with by chance (LHA's method at
// offset 2, gzip, ARJ) count only with a pack's extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vok {

// How many first bytes the signatures need (tar's sits at offset 257).
inline constexpr std::size_t kPackHeadBytes = 262;

enum class PackKind { none, zip, rar, seven_zip, lha, tar, compressed_tar, cab, arj };

// The kind of pack whose file starts with `head` (up to kPackHeadBytes; a
// shorter head is a shorter file) and is named `name` (its last path part
// or the whole path; letters in any case). ARJ is recognised so that it can
// be refused by name: libarchive does not read it.
PackKind pack_kind(std::span<const std::uint8_t> head, std::string_view name);

inline bool is_pack(std::span<const std::uint8_t> head, std::string_view name) {
    return pack_kind(head, name) != PackKind::none;
}

// The name alone: whether it carries a pack's extension (.ZIP, .LZH, .TAR.GZ...),
// for members of a pack whose bytes are not read for a listing.
bool has_pack_extension(std::string_view name);

} // namespace vok
