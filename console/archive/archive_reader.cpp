// The archive walked through libarchive, one reader object per call. Member
// names are converted under a UTF-8 character type for the thread, with the
// DOS-era formats told that unmarked names are CP437, so libarchive converts
// marked (UTF-8) and unmarked names alike into UTF-8. Members passed on the way
// are skipped where skipping costs no unpacking and read through otherwise,
// and what is read through counts against the work limit.
#include "archive/archive_reader.h"

#include "archive/pack_signature.h"
#include "cp437.h"
#include "files/read_some.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace {

// The thread's character type as UTF-8 while libarchive converts names; the
// program's own locale (often "C") is untouched.
class Utf8CharacterType {
public:
    Utf8CharacterType() {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8 != static_cast<locale_t>(nullptr)) saved_ = uselocale(utf8);
    }
    ~Utf8CharacterType() {
        if (saved_ != static_cast<locale_t>(nullptr)) uselocale(saved_);
    }
    Utf8CharacterType(const Utf8CharacterType&) = delete;
    Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

private:
    locale_t saved_ = static_cast<locale_t>(nullptr);
};

// A regular file opened without waiting, read and moved in by libarchive's callbacks.
struct FileSource {
    int fd = -1;
    int read_error = 0; // errno of a failed read
    std::array<std::uint8_t, 64 * 1024> buffer{};
};

la_ssize_t file_read(archive* a, void* data, const void** out) {
    auto& source = *static_cast<FileSource*>(data);
    const long n = read_some(source.fd, source.buffer);
    if (n < 0) {
        source.read_error = errno;
        archive_set_error(a, errno, "%s", std::strerror(errno));
    }
    *out = source.buffer.data();
    return n;
}

la_int64_t file_seek(archive*, void* data, la_int64_t offset, int whence) {
    const off_t at = ::lseek(static_cast<FileSource*>(data)->fd, static_cast<off_t>(offset), whence);
    return at < 0 ? ARCHIVE_FATAL : at;
}

la_int64_t file_skip(archive* a, void* data, la_int64_t request) {
    return file_seek(a, data, request, SEEK_CUR) < 0 ? 0 : request;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// libarchive's words as part of one line of plain ASCII: they may end in a
// line break or quote a name from the archive.
std::string one_line(const char* said) {
    std::string out;
    for (const char* p = said; p != nullptr && *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// libarchive's error sorted by what a person can do about it; its own words
// follow where they name the detail (which method, what is damaged).
ArchiveError library_error(archive* a, bool member) {
    const std::string text = one_line(archive_error_string(a));
    const std::string low = lower(text);
    if (contains(low, "encrypt") || contains(low, "passphrase") || contains(low, "decryption"))
        return {ArchiveFault::encrypted, member ? "an encrypted member" : "an encrypted archive", 0};
    if (contains(low, "unrecognized archive format")) return {ArchiveFault::not_an_archive, "not an archive", 0};
    if (contains(low, "truncated") || contains(low, "premature end") || contains(low, "unexpected end") ||
        contains(low, "unexpected eof"))
        return {ArchiveFault::truncated, "an archive cut short", 0};
    if (contains(low, "unsupported") || contains(low, "not supported") || contains(low, "unknown compression")) {
        // libarchive names the method last in brackets: "... method (6: imploded)".
        std::string method = text;
        if (const auto open = text.rfind('('); open != std::string::npos && text.back() == ')') {
            method = text.substr(open + 1, text.size() - open - 2);
            if (const auto colon = method.find(": "); colon != std::string::npos) method = method.substr(colon + 2);
        }
        return {ArchiveFault::unsupported_method, "a compression method this reader lacks (" + method + ")", 0};
    }
    const std::string what = member ? "a damaged member" : "a damaged archive";
    if (text.empty()) return {ArchiveFault::damaged, what, 0};
    return {ArchiveFault::damaged, what + " (" + text + ")", 0};
}

std::string size_text(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool valid_utf8(std::string_view text) {
    while (!text.empty())
        if (!next_utf8(text)) return false;
    return true;
}

// The name as the members are shown: UTF-8, no leading "/" or "./", no
// trailing or doubled "/".
std::string member_path(const char* raw) {
    std::string name = raw != nullptr ? raw : "";
    if (!valid_utf8(name)) name = cp437_to_utf8(name);
    std::string out;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + at, end - at);
        if (!part.empty() && !(part == "." && out.empty())) {
            if (!out.empty()) out += '/';
            out += part;
        }
        at = end + 1;
    }
    return out;
}

// Whether moving past a member's data costs no unpacking: members compressed
// one by one in an uncompressed container are skipped by their stated sizes;
// a 7z listing touches no data; solid and compressed streams must be unpacked.
bool skips_free(archive* a, bool listing) {
    if (archive_filter_count(a) > 1) return false;
    switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
    case ARCHIVE_FORMAT_LHA:
    case ARCHIVE_FORMAT_TAR:
    case ARCHIVE_FORMAT_CPIO:
    case ARCHIVE_FORMAT_ISO9660: return true;
    case ARCHIVE_FORMAT_7ZIP: return listing;
    default: return false;
    }
}

// One pass over an archive: the libarchive reader, the source it reads, and
// the work done so far.
class Walk {
public:
    Walk(const std::string& path, const std::shared_ptr<const std::vector<std::uint8_t>>& bytes, bool listing)
        : bytes_(bytes), listing_(listing) {
        a_ = archive_read_new();
        if (a_ == nullptr) {
            error_ = {ArchiveFault::unreadable, std::strerror(ENOMEM), ENOMEM};
            return;
        }
        // Formats and filters built into the library only: never one that
        // runs an outside program or reads files named inside the archive.
        archive_read_support_format_zip(a_);
        archive_read_support_format_7zip(a_);
        archive_read_support_format_rar(a_);
        archive_read_support_format_rar5(a_);
        archive_read_support_format_lha(a_);
        archive_read_support_format_tar(a_);
        archive_read_support_format_cab(a_);
        archive_read_support_format_cpio(a_);
        archive_read_support_format_iso9660(a_);
        archive_read_support_filter_gzip(a_);
        archive_read_support_filter_bzip2(a_);
        archive_read_support_filter_xz(a_);
        archive_read_support_filter_lzma(a_);
        archive_read_support_filter_lzip(a_);
        archive_read_support_filter_zstd(a_);
        archive_read_support_filter_compress(a_);
        for (const char* format : {"zip", "lha", "rar"})
            archive_read_set_format_option(a_, format, "hdrcharset", "CP437");
        if (bytes) {
            if (archive_read_open_memory(a_, bytes->data(), bytes->size()) != ARCHIVE_OK) error_ = opening_error();
            return;
        }
        source_ = std::make_unique<FileSource>();
        source_->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat st {};
        if (source_->fd < 0 || ::fstat(source_->fd, &st) != 0) {
            error_ = errno_error(errno);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            error_ = errno_error(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
            return;
        }
        archive_read_set_callback_data(a_, source_.get());
        archive_read_set_read_callback(a_, file_read);
        archive_read_set_seek_callback(a_, file_seek);
        archive_read_set_skip_callback(a_, file_skip);
        if (archive_read_open1(a_) != ARCHIVE_OK) error_ = opening_error();
    }
    ~Walk() {
        if (a_ != nullptr) archive_read_free(a_);
        if (source_ && source_->fd >= 0) ::close(source_->fd);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    const ArchiveError& error() const { return error_; }
    // libarchive's fault, or the file's own when a read of it failed.
    ArchiveError library_fault(bool member) const {
        if (source_ && source_->read_error != 0) return errno_error(source_->read_error);
        return library_error(a_, member);
    }
    std::string format() const {
        const char* name = a_ != nullptr ? archive_format_name(a_) : nullptr;
        return name != nullptr ? name : "";
    }

    // The next member's header, or nullptr at the end or on a fault (error()).
    archive_entry* next() {
        if (error_) return nullptr;
        if (entry_ != nullptr && !pass_data()) return nullptr;
        for (int tries = 0; tries < 16; ++tries) {
            const int r = archive_read_next_header(a_, &entry_);
            if (r == ARCHIVE_OK || r == ARCHIVE_WARN) {
                ++index_;
                first_header_ = false;
                if (over_work()) return nullptr;
                return entry_;
            }
            if (r == ARCHIVE_EOF) break;
            if (r != ARCHIVE_RETRY) {
                error_ = first_header_ ? opening_error() : library_fault(false);
                break;
            }
        }
        entry_ = nullptr;
        return nullptr;
    }
    std::size_t index() const { return index_ - 1; }

    // The current member's data up to `limit` bytes; over_limit past it unless
    // `cut` takes the first `limit` bytes as the answer.
    MemberRead read(std::size_t limit, bool cut) {
        MemberRead out;
        if (archive_entry_is_encrypted(entry_)) {
            out.error = {ArchiveFault::encrypted, "an encrypted member", 0};
            return out;
        }
        const auto over = [limit] {
            return ArchiveError{ArchiveFault::over_limit, "a member larger than " + size_text(limit), 0};
        };
        if (!cut && archive_entry_size_is_set(entry_) &&
            static_cast<std::uint64_t>(archive_entry_size(entry_)) > limit) {
            out.error = over();
            return out;
        }
        // Read in pieces and joined once at the end, so a member refused at
        // the limit never held more than the limit, and none is copied while
        // it grows.
        constexpr std::size_t kPiece = 64 * 1024;
        std::vector<std::vector<std::uint8_t>> pieces;
        std::size_t total = 0;
        for (;;) {
            const std::size_t want = cut ? std::min(kPiece, limit - total) : kPiece;
            if (want == 0) break;
            std::vector<std::uint8_t> piece(want);
            const la_ssize_t n = archive_read_data(a_, piece.data(), want);
            if (n < 0) {
                out.error = library_fault(true);
                return out;
            }
            if (n == 0) break;
            total += static_cast<std::size_t>(n);
            if (!cut && total > limit) {
                out.error = over();
                return out;
            }
            piece.resize(static_cast<std::size_t>(n));
            pieces.push_back(std::move(piece));
        }
        out.bytes.reserve(total);
        for (const auto& piece : pieces)
            out.bytes.insert(out.bytes.end(), piece.begin(), piece.end());
        return out;
    }

    // A fault met outside any one member's data ends the walk.
    void fail(ArchiveError error) { error_ = std::move(error); }

private:
    // A fault before the first member: one without words is a format that
    // did not take the bytes. ARJ, which packs of the time used too, is
    // named, as libarchive does not read it.
    ArchiveError opening_error() const {
        ArchiveError e = library_fault(false);
        if (e.fault == ArchiveFault::damaged && e.reason == "a damaged archive")
            e = {ArchiveFault::not_an_archive, "not an archive", 0};
        if (e.fault == ArchiveFault::not_an_archive && pack_kind(first_bytes(), "PACK.ARJ") == PackKind::arj)
            e.reason = "an ARJ pack, a format this reader lacks";
        return e;
    }
    std::vector<std::uint8_t> first_bytes() const {
        if (bytes_)
            return {bytes_->begin(),
                    bytes_->begin() + static_cast<std::ptrdiff_t>(std::min(bytes_->size(), kPackHeadBytes))};
        std::vector<std::uint8_t> head(kPackHeadBytes);
        const ssize_t n = source_ ? ::pread(source_->fd, head.data(), head.size(), 0) : -1;
        head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return head;
    }
    static ArchiveError errno_error(int number) { return {ArchiveFault::unreadable, std::strerror(number), number}; }

    // Moves past the current member's data: skipped where that is free,
    // otherwise read through and counted as work. A member whose data cannot
    // be read (encrypted, an unknown method) is left to libarchive to pass.
    bool pass_data() {
        if (skips_free(a_, listing_) || archive_entry_is_encrypted(entry_)) return true;
        scratch_.resize(64 * 1024);
        for (;;) {
            const la_ssize_t n = archive_read_data(a_, scratch_.data(), scratch_.size());
            if (n <= 0) return true;
            unpacked_ += static_cast<std::uint64_t>(n);
            if (over_work()) return false;
        }
    }

    bool over_work() {
        const std::uint64_t work =
            archive_filter_count(a_) > 1 ? static_cast<std::uint64_t>(archive_filter_bytes(a_, 0)) : unpacked_;
        if (work <= kArchiveWork) return false;
        error_ = {ArchiveFault::too_much_work,
                  "more than " + std::to_string(kArchiveWork >> 20) + " MiB to unpack on the way", 0};
        return true;
    }

    archive* a_ = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::unique_ptr<FileSource> source_;
    std::vector<std::uint8_t> scratch_;
    archive_entry* entry_ = nullptr;
    ArchiveError error_;
    std::uint64_t unpacked_ = 0;
    std::size_t index_ = 0;
    bool listing_;
    bool first_header_ = true;
};

ArchiveMember describe(archive_entry* entry, std::size_t index) {
    ArchiveMember m;
    m.path = member_path(archive_entry_pathname(entry));
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: m.kind = archive_entry_hardlink(entry) != nullptr ? MemberKind::other : MemberKind::file; break;
    case AE_IFDIR: m.kind = MemberKind::folder; break;
    default: m.kind = MemberKind::other; break;
    }
    if (archive_entry_size_is_set(entry)) m.size = static_cast<std::uint64_t>(archive_entry_size(entry));
    if (archive_entry_mtime_is_set(entry)) m.modified = archive_entry_mtime(entry);
    m.encrypted = archive_entry_is_encrypted(entry) != 0;
    m.index = index;
    return m;
}

bool same_letters(std::string_view a, std::string_view b) { return a.size() == b.size() && lower(a) == lower(b); }

} // namespace

ArchiveReader ArchiveReader::file(std::string path) {
    ArchiveReader r;
    r.path_ = std::move(path);
    return r;
}

ArchiveReader ArchiveReader::bytes(std::vector<std::uint8_t> bytes) {
    ArchiveReader r;
    r.bytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return r;
}

ArchiveListing ArchiveReader::list() const {
    const Utf8CharacterType utf8;
    ArchiveListing out;
    Walk walk(path_, bytes_, true);
    while (archive_entry* entry = walk.next()) {
        if (out.members.size() == kMostMembers) {
            walk.fail({ArchiveFault::too_many_members,
                       "more than " + std::to_string(kMostMembers) + " members; the rest are not listed", 0});
            break;
        }
        ArchiveMember m = describe(entry, walk.index());
        if (!m.path.empty()) out.members.push_back(std::move(m));
    }
    out.error = walk.error();
    out.format = walk.format();
    return out;
}

namespace {

template <class Wanted>
MemberRead read_member(const std::string& path, const std::shared_ptr<const std::vector<std::uint8_t>>& bytes,
                       Wanted&& wanted, std::size_t limit, bool cut) {
    const Utf8CharacterType utf8;
    Walk walk(path, bytes, false);
    while (archive_entry* entry = walk.next()) {
        const ArchiveMember m = describe(entry, walk.index());
        if (!wanted(m)) continue;
        if (m.kind != MemberKind::file) return {{}, {ArchiveFault::not_a_file, "not a file", 0}};
        return walk.read(limit, cut);
    }
    if (walk.error()) return {{}, walk.error()};
    return {{}, {ArchiveFault::no_such_member, "no such member", 0}};
}

} // namespace

MemberRead ArchiveReader::read(const ArchiveMember& member, std::size_t limit) const {
    return read_member(
        path_, bytes_, [&](const ArchiveMember& m) { return m.index == member.index && m.path == member.path; }, limit,
        false);
}

void ArchiveReader::read_each(const std::function<bool(const ArchiveMember&)>& wanted,
                              const std::function<void(const ArchiveMember&, MemberRead)>& got,
                              std::size_t limit) const {
    const Utf8CharacterType utf8;
    Walk walk(path_, bytes_, false);
    while (archive_entry* entry = walk.next()) {
        const ArchiveMember m = describe(entry, walk.index());
        if (m.kind == MemberKind::file && wanted(m)) got(m, walk.read(limit, false));
    }
}

MemberRead ArchiveReader::head(const ArchiveMember& member, std::size_t count) const {
    return read_member(
        path_, bytes_, [&](const ArchiveMember& m) { return m.index == member.index && m.path == member.path; }, count,
        true);
}

MemberRead ArchiveReader::read(std::string_view path, std::size_t limit) const {
    const ArchiveListing listing = list();
    if (const ArchiveMember* m = find_member(listing, path)) return read(*m, limit);
    if (listing.error) return {{}, listing.error};
    const std::string folder = std::string(path) + '/';
    for (const auto& m : listing.members)
        if (m.path.starts_with(folder)) return {{}, {ArchiveFault::not_a_file, "not a file", 0}};
    return {{}, {ArchiveFault::no_such_member, "no such member", 0}};
}

const ArchiveMember* find_member(const ArchiveListing& listing, std::string_view path) {
    for (const auto& m : listing.members)
        if (m.path == path) return &m;
    for (const auto& m : listing.members)
        if (same_letters(m.path, path)) return &m;
    return nullptr;
}

} // namespace vok
