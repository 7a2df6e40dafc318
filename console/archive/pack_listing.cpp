// Folder views as one pass over the listing with a set of the names seen.
#include "archive/pack_listing.h"

#include <unordered_set>

namespace vok {

// Folder views are worked out afresh from the flat member paths at each call, and only
// pack_description goes back to the archive for bytes. folder_entries and is_folder put a '/'
// after the folder's path before comparing, so "ART" does not take in "ARTS/X.ANS". The pointer
// from description_member points into the listing's own members, so the listing must outlive it
// unchanged.
std::string_view member_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<ArchiveMember> folder_entries(const ArchiveListing& listing, std::string_view folder) {
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + '/';
    std::vector<ArchiveMember> out;
    std::unordered_set<std::string> seen;
    for (const auto& m : listing.members) {
        if (!m.path.starts_with(prefix) || m.path.size() == prefix.size()) continue;
        const std::string_view below = std::string_view(m.path).substr(prefix.size());
        const std::size_t slash = below.find('/');
        if (slash == std::string_view::npos) {
            if (seen.insert(m.path).second) out.push_back(m);
            continue;
        }
        // For folder "A", the path "A/B/C.ANS" leaves "B/C.ANS" below and makes "A/B". If "A/B"
        // has an entry of its own later in the listing, that one is dropped as seen and the
        // made-up folder stays.
        std::string sub = prefix + std::string(below.substr(0, slash));
        if (!seen.insert(sub).second) continue;
        ArchiveMember made;
        made.path = std::move(sub);
        made.kind = MemberKind::folder;
        made.index = m.index;
        out.push_back(std::move(made));
    }
    return out;
}

bool is_folder(const ArchiveListing& listing, std::string_view path) {
    if (path.empty()) return true;
    const std::string prefix = std::string(path) + '/';
    for (const auto& m : listing.members)
        if ((m.path == path && m.kind == MemberKind::folder) || m.path.starts_with(prefix)) return true;
    return false;
}

const ArchiveMember* description_member(const ArchiveListing& listing) {
    for (const auto& m : listing.members) {
        // The length test keeps the index below in range; as the name compared has no '/', a match
        // can only lie at the root.
        if (m.kind != MemberKind::file || m.path.size() != 11) continue;
        bool same = true;
        for (std::size_t i = 0; i < 11 && same; ++i) {
            const char c = m.path[i];
            same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == "FILE_ID.DIZ"[i];
        }
        if (same) return &m;
    }
    return nullptr;
}

std::optional<std::string> pack_description(const ArchiveReader& pack, const ArchiveListing& listing) {
    const ArchiveMember* m = description_member(listing);
    if (m == nullptr) return std::nullopt;
    const MemberRead read = pack.head(*m, kLargestDescription);
    if (read.error) return std::nullopt;
    return std::string(read.bytes.begin(), read.bytes.end());
}

} // namespace vok
