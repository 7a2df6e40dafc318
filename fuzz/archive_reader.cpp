// Fuzz entry for the archive reader: any bytes as a pack in memory. The
// listing stays within its bounds and its names are clean UTF-8 paths; each
// of the first members reads within the limit asked for, its first bytes
// agree with the whole, and every fault has a one-line reason. The pack
// test of first bytes and names must hold for any head.
#include "archive/archive_reader.h"
#include "archive/pack_listing.h"
#include "archive/pack_signature.h"

#include "utf8.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void check(const vok::ArchiveError& error) {
    if (error.reason.empty() != (error.fault == vok::ArchiveFault::none)) std::abort();
    if (std::any_of(error.reason.begin(), error.reason.end(), [](char c) { return c < 0x20 || c >= 0x7F; }))
        std::abort();
}

void check_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        std::abort();
    while (!path.empty())
        if (!vok::next_utf8(path)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto head = bytes.first(std::min(size, vok::kPackHeadBytes));
    (void)vok::pack_kind(head, "PACK.ZIP");
    (void)vok::pack_kind(head, "LOGO.ANS");

    const auto pack = vok::ArchiveReader::bytes({data, data + size});
    const vok::ArchiveListing listing = pack.list();
    check(listing.error);
    if (listing.members.size() > vok::kMostMembers) std::abort();
    for (const auto& m : listing.members)
        check_path(m.path);
    (void)vok::folder_entries(listing, "");

    // A small limit keeps each input quick; the limits are the same code at any size.
    constexpr std::size_t kLimit = 1 << 20;
    const std::size_t count = std::min<std::size_t>(listing.members.size(), 4);
    for (std::size_t i = 0; i < count; ++i) {
        const vok::MemberRead read = pack.read(listing.members[i], kLimit);
        check(read.error);
        if (read.bytes.size() > kLimit || (read.error && !read.bytes.empty())) std::abort();
        const vok::MemberRead first = pack.head(listing.members[i], 16);
        check(first.error);
        if (!read.error && !first.error &&
            !std::equal(first.bytes.begin(), first.bytes.end(), read.bytes.begin(),
                        read.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(16, read.bytes.size()))))
            std::abort();
    }
    return 0;
}
