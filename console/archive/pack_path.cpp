// Splitting as a walk over the '/' positions; following as a loop that lists
// each pack and splits what is left by its members.
#include "archive/pack_path.h"

#include "archive/pack_signature.h"
#include "files/byte_file.h"

#include <array>

namespace vok {

// A path is resolved by asking of each prefix, shortest first, whether it is a pack.
// follow_pack_path asks this of files on disk, then of the members of each pack it enters, and
// stops when no prefix of the rest is one. The pack, its listing and the rest must move on
// together, since each is only meaningful with the others.
std::optional<PackSplit> split_at_pack(std::string_view path, const std::function<bool(std::string_view)>& is_pack) {
    for (std::size_t end = 0; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        const std::string_view prefix = path.substr(0, end);
        // "A//B" is tried as "A" and "A//B", never as "A/"; a leading '/' gives an empty prefix,
        // which is passed over.
        if (prefix.empty() || prefix.back() == '/' || !is_pack(prefix)) continue;
        return PackSplit{std::string(prefix), std::string(end < path.size() ? path.substr(end + 1) : "")};
    }
    return std::nullopt;
}

bool is_pack_file(const std::string& path) {
    ByteFile file;
    if (!file.open(path)) return false;
    std::array<std::uint8_t, kPackHeadBytes> head{};
    const long n = file.read(head);
    // Only the bytes read are passed on, so the zero filling of a short file is never compared.
    return n >= 0 && is_pack(std::span(head.data(), static_cast<std::size_t>(n)), path);
}

namespace {

// A member path as the listings spell it: no empty parts, no trailing '/'.
std::string member_spelling(std::string_view path) {
    std::string out;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        if (end > at) {
            if (!out.empty()) out += '/';
            out += path.substr(at, end - at);
        }
        at = end + 1;
    }
    return out;
}

} // namespace

std::optional<PackTarget> follow_pack_path(std::string_view path) {
    auto split = split_at_pack(path, [](std::string_view prefix) { return is_pack_file(std::string(prefix)); });
    if (!split) return std::nullopt;
    PackTarget target{ArchiveReader::file(split->pack), {}, {}, {}};
    std::string rest = member_spelling(split->rest);
    // Depth 1 is the pack on disk, so the error comes when a ninth pack would be entered.
    for (int depth = 1;; ++depth) {
        target.listing = target.pack.list();
        target.member = rest;
        // A listing cut short but with members is still followed; its fault then stays in the
        // listing alone.
        if (target.listing.error && target.listing.members.empty()) {
            target.error = target.listing.error;
            return target;
        }
        // Points into target.listing, so it holds only until the next round lists again.
        const ArchiveMember* inner = nullptr;
        const auto member_is_pack = [&](std::string_view prefix) {
            const ArchiveMember* m = find_member(target.listing, prefix);
            if (m == nullptr || m->kind != MemberKind::file) return false;
            const MemberRead head = target.pack.head(*m, kPackHeadBytes);
            if (head.error || !is_pack(head.bytes, m->path)) return false;
            inner = m;
            return true;
        };
        const auto next = split_at_pack(rest, member_is_pack);
        if (!next) return target;
        if (depth == kDeepestPack) {
            target.error = {ArchiveFault::too_much_work,
                            "packs nested more than " + std::to_string(kDeepestPack) + " deep", 0};
            return target;
        }
        // The member must be read before target.pack is replaced, as its bytes come from the outer
        // pack.
        MemberRead bytes = target.pack.read(*inner);
        if (bytes.error) {
            target.error = bytes.error;
            return target;
        }
        target.pack = ArchiveReader::bytes(std::move(bytes.bytes));
        rest = next->rest;
    }
}

} // namespace vok
