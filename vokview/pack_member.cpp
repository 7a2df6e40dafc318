/*
 * Turns a path that runs into a pack into the member's bytes or a reason why not; callers tell the
 * two apart by whether the reason is empty.
 */
#include "pack_member.h"

#include "archive/pack_listing.h"
#include "archive/pack_path.h"
#include "shell_quote.h"

namespace vok {

std::optional<PackMember> read_pack_member(const std::string& path) {
    std::optional<PackTarget> target = follow_pack_path(path);
    if (!target) return std::nullopt;
    PackMember read;
    read.member = target->member;
    read.why = target->error.reason;
    if (!read.why.empty()) return read;
    if (target->member.empty()) {
        read.is_pack = true;
        read.why = pack_refusal(path);
    } else if (is_folder(target->listing, target->member)) {
        read.why = "it is a folder in the pack";
    } else {
        MemberRead member = target->pack.read(target->member);
        read.why = member.error.reason;
        read.bytes = std::move(member.bytes);
    }
    return read;
}

std::string pack_refusal(const std::string& path) {
    // Trailing slashes go first: A.ZIP// becomes A.ZIP before /MEMBER is added. For a path of
    // slashes alone npos + 1 wraps to 0, giving an empty name.
    const std::string pack = path.substr(0, path.find_last_not_of('/') + 1);
    return "it is a pack; name a member, as " + shell_quote(pack) + "/MEMBER";
}

} // namespace vok
