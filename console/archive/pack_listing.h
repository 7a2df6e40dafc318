// A pack's listing seen as folders, the way a catalogue shows it: the
// entries of one folder (subfolders that have no entry of their own made
// up from the paths under them), and the pack's description, its
// FILE_ID.DIZ at the root in any case.
#pragma once

#include "archive/archive_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// A description is read up to this size, the rest left (they are ten lines of 45 characters).
inline constexpr std::size_t kLargestDescription = 16 * 1024;

// The last part of a member's path: its name in its folder.
std::string_view member_name(std::string_view path);

// The members directly in `folder` ("" for the root, else a folder path as
// the listing spells it), in the listing's order; a folder known only from
// the paths under it comes where its first member does, as a folder entry
// without size, time or index of its own (index is the first such member's).
// A path listed twice shows once, as its first entry.
std::vector<ArchiveMember> folder_entries(const ArchiveListing& listing, std::string_view folder);

// Whether `path` is a folder of the listing (listed or made up from the paths under it).
bool is_folder(const ArchiveListing& listing, std::string_view path);

// The root's FILE_ID.DIZ in any case, if the listing has one as a file.
const ArchiveMember* description_member(const ArchiveListing& listing);

// The description's text as stored (CP437 bytes, as art is), or nullopt when
// the pack has none or it cannot be read.
std::optional<std::string> pack_description(const ArchiveReader& pack, const ArchiveListing& listing);

} // namespace vok
