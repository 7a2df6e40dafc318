// A name on the command line that runs into a pack (PACK.ZIP/MEMBER, a pack
// inside a pack): its member read into memory for --print and --png, or the
// one line why it cannot be, so both treat every such name alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vok {

struct PackMember {
    std::vector<std::uint8_t> bytes;
    std::string member;   // its path in the innermost pack, for the choice of format
    std::string why;      // empty when read; else why not (a missing member, a folder, a cut pack, ...)
    bool is_pack = false; // the name ends at a pack: its members are named, never it
};

// nullopt when the name runs into no pack at all.
std::optional<PackMember> read_pack_member(const std::string& path);

// Why a path that names a pack itself is refused, with the spelling of one of
// its members: "it is a pack; name a member, as PACK.ZIP/MEMBER" (quoted).
std::string pack_refusal(const std::string& path);

} // namespace vok
