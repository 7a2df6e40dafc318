// A pack read in place: the members of an archive (ZIP, 7z, RAR, LHA, tar
// and the other formats libarchive reads) listed and read into memory, from a
// file or from bytes already in memory (a pack inside a pack). Nothing is
// unpacked to disk.
//
// Memory and work are bounded whatever the archive claims: a member is read
// up to a limit, a listing keeps at most kMostMembers members, and one call
// unpacks at most kArchiveWork bytes on its way to what it wants. Every
// failure is an ArchiveError with a one-line reason; nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// A member is read whole up to this size: the picture size limit, so a member
// holds at most what a file outside a pack may.
inline constexpr std::size_t kLargestMember = std::size_t{16} << 20;
// What one call may unpack besides the member it returns (members passed on
// the way in a solid or compressed stream, or read through while listing).
inline constexpr std::uint64_t kArchiveWork = std::uint64_t{256} << 20;
// A listing stops after this many members.
inline constexpr std::size_t kMostMembers = 100'000;

enum class ArchiveFault {
    none,
    unreadable,         // the file could not be opened or read (error_number holds errno)
    not_an_archive,     // no format libarchive reads (an ARJ pack is named as such)
    encrypted,          // the member (or the whole archive's listing) needs a passphrase
    unsupported_method, // compressed by a method the library lacks
    truncated,          // the archive ends before its data does
    damaged,            // a checksum or a structure that does not hold
    over_limit,         // the member is larger than the limit asked for
    too_much_work,      // reaching the member needs more than kArchiveWork unpacked
    too_many_members,   // the listing stopped at kMostMembers
    no_such_member,
    not_a_file, // the path names a folder or a link
};

// A fault and its reason as one line of text ("an encrypted member"); empty
// when there is none.
struct ArchiveError {
    ArchiveFault fault = ArchiveFault::none;
    std::string reason;
    int error_number = 0;
    explicit operator bool() const { return fault != ArchiveFault::none; }
};

enum class MemberKind { file, folder, other };

struct ArchiveMember {
    // UTF-8, folders joined by '/', without a leading "/" or "./" or a
    // trailing "/". Names stored without a UTF-8 mark are read as CP437 in
    // the formats of the DOS era (ZIP, LHA, RAR) and wherever they are not
    // valid UTF-8.
    std::string path;
    MemberKind kind = MemberKind::file;
    std::optional<std::uint64_t> size;    // unpacked size as the archive states it
    std::optional<std::int64_t> modified; // seconds since 1970 as the archive gives it
    bool encrypted = false;
    std::size_t index = 0; // place in the archive's own order
};

struct ArchiveListing {
    // The members in the archive's order, up to the fault if there is one:
    // a listing cut short keeps what came before the fault.
    std::vector<ArchiveMember> members;
    ArchiveError error;
    std::string format; // the library's name of the format, e.g. "ZIP 2.0 (deflation)"
};

struct MemberRead {
    std::vector<std::uint8_t> bytes; // empty on a fault
    ArchiveError error;
};

// An archive by where its bytes are. Cheap to copy; each call reads the
// archive afresh from its start, so a reader may be kept for later calls.
class ArchiveReader {
public:
    // A file by its OS path; it is opened at each call and never waited for
    // (a FIFO or device is refused as unreadable).
    static ArchiveReader file(std::string path);
    static ArchiveReader bytes(std::vector<std::uint8_t> bytes);

    ArchiveListing list() const;
    // The member `member` of this archive's listing, up to `limit` bytes.
    MemberRead read(const ArchiveMember& member, std::size_t limit = kLargestMember) const;
    // The first member at `path`, the same bytes or else the same letters
    // without regard to ASCII case.
    MemberRead read(std::string_view path, std::size_t limit = kLargestMember) const;
    // Every member that `wanted` holds for, each read up to `limit` bytes in
    // one pass over the archive and handed to `got` in the archive's order
    // (a fault of one member is its read's; a fault of the walk ends it).
    void read_each(const std::function<bool(const ArchiveMember&)>& wanted,
                   const std::function<void(const ArchiveMember&, MemberRead)>& got,
                   std::size_t limit = kLargestMember) const;
    // The first `count` bytes of a member (fewer if it is shorter): enough to
    // tell what it is without reading it whole.
    MemberRead head(const ArchiveMember& member, std::size_t count) const;

private:
    std::string path_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

// The member at `path` in `listing`: the same bytes, else the same letters
// without regard to ASCII case; nullptr when there is none.
const ArchiveMember* find_member(const ArchiveListing& listing, std::string_view path);

} // namespace vok
