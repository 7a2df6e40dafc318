// How a path names a member of a pack: the pack's path, a '/', then the
// member's path inside it, as if the pack were a folder:
//     ART/PACK.ZIP/DIR/MEMBER.ANS
// The path is split at its first prefix (ending at a '/') that is a regular
// file and a pack; what follows is looked up in that pack the same way, so a
// pack inside a pack reads PACK.ZIP/INNER.ZIP/MEMBER.ANS. A folder named like
// a pack is a folder; only a file is entered as a pack. Inside a pack, names
// match exactly or else without regard to ASCII case, as DOS packs expect.
#pragma once

#include "archive/archive_reader.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vok {

// Packs nest at most this deep in a path (each level holds its pack in memory).
inline constexpr int kDeepestPack = 8;

struct PackSplit {
    std::string pack; // the path up to the pack, as given
    std::string rest; // what follows its '/', empty when the path ends at the pack
};

// The first prefix of `path` ending at a '/' or at its end, not empty, for
// which `is_pack` holds, with the rest; nullopt when there is none. Empty
// parts ("A//B") and a trailing '/' leave the prefixes as written.
std::optional<PackSplit> split_at_pack(std::string_view path, const std::function<bool(std::string_view)>& is_pack);

// Whether a path on disk is a regular file that is a pack (pack_kind of its first bytes and name).
bool is_pack_file(const std::string& path);

// Where a path through packs leads: the innermost pack, its listing and the
// member path inside it ("" for its root; possibly a folder).
struct PackTarget {
    ArchiveReader pack;
    ArchiveListing listing;
    std::string member;
    ArchiveError error; // a pack on the way could not be opened or read
};

// The path followed through packs: nullopt when no part of it is a pack file
// on disk (an ordinary path); otherwise the target, with an error if a pack on
// the way fails. Members that are packs are read into memory one level at a time.
std::optional<PackTarget> follow_pack_path(std::string_view path);

} // namespace vok
