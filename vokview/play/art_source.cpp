// The sources over a descriptor and over memory, the opening steps, and the
// reader's hold-back: a file's by its trailer's size, a stream's from the
// first place a trailer could begin.
#include "art_source.h"

#include "files/read_some.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

// Opens a byte source as art and hands out its bytes in pieces that stop short of the trailer.
// open_art settles the trailer and the format first, then gives the source to an ArtReader, whose
// next() refills one buffer and releases what cannot belong to a trailer. They all move the same
// read position in the source, so the order of rewinds and reads in open_art decides where the
// reader starts.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Where in `bytes` a trailer could begin: the first "SAUCE" or "COMNT" (or
// the start of one cut off by the end) no further from the end than the
// longest trailer; bytes.size() when nowhere.
std::size_t possible_trailer(std::span<const std::uint8_t> bytes) {
    static constexpr std::string_view kIds[] = {"SAUCE", "COMNT"};
    const std::size_t from = bytes.size() > kLongestTrailer ? bytes.size() - kLongestTrailer : 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != 'S' && bytes[i] != 'C') continue;
        // Close to the end fewer than five bytes are left and only those are compared: bytes
        // ending in "SAU" match at the S with n = 3, as the rest may come with the next read.
        const std::size_t n = std::min<std::size_t>(5, bytes.size() - i);
        for (const std::string_view id : kIds)
            if (std::memcmp(bytes.data() + i, id.data(), n) == 0) return i;
    }
    return bytes.size();
}

// Fills `buffer` unless the end comes first: the count, or -1 on a failure.
long read_full(ArtSource& source, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // A pipe may give fewer bytes than asked for, so only a full buffer or a read of 0 ends
        // the loop.
        const long n = source.read(buffer.subspan(done));
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

} // namespace

DescriptorSource::DescriptorSource(int fd) : fd_(fd) {
    struct stat st {};
    regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

long DescriptorSource::read(std::span<std::uint8_t> buffer) { return read_some(fd_, buffer); }

bool DescriptorSource::seek_from_end(std::uint32_t back) {
    struct stat st {};
    if (!regular_ || ::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < back) return false;
    return ::lseek(fd_, -static_cast<off_t>(back), SEEK_END) >= 0;
}

bool DescriptorSource::rewind() { return regular_ && ::lseek(fd_, 0, SEEK_SET) == 0; }

long MemorySource::read(std::span<std::uint8_t> buffer) {
    // Reads and moves keep pos_ within the size, so the subtraction cannot wrap; at the end n is
    // 0.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buffer.begin());
    pos_ += n;
    return static_cast<long>(n);
}

bool MemorySource::seek_from_end(std::uint32_t back) {
    if (back > bytes_.size()) return false;
    pos_ = bytes_.size() - back;
    return true;
}

// The buffer has room for a whole piece beside the most that can be held back, so next() never
// asks for zero bytes and mistakes the answer for the end.
ArtReader::ArtReader(ArtSource& source, const ArtTrailer& trailer, std::span<const std::uint8_t> head)
    : source_(&source), stream_(!source.seekable()), hold_(trailer.bytes),
      buffer_(kPieceBytes + (stream_ ? kLongestTrailer : hold_)), held_(head.size()) {
    std::copy(head.begin(), head.end(), buffer_.begin());
}

std::span<const std::uint8_t> ArtReader::next() {
    // The bytes held back move to the front, over the piece handed out last; the two ranges can
    // overlap, hence memmove.
    std::memmove(buffer_.data(), buffer_.data() + released_, held_ - released_);
    held_ -= released_;
    released_ = 0;
    while (!ended_) {
        const long n = source_->read(std::span(buffer_.data() + held_, buffer_.size() - held_));
        if (n < 0) {
            error_ = errno != 0 ? errno : EIO;
            ended_ = true;
            return {};
        }
        const std::span<const std::uint8_t> held(buffer_.data(), held_ + static_cast<std::size_t>(n));
        held_ = held.size();
        if (n == 0) {
            ended_ = true;
            if (stream_) {
                ByteSpanSource end(held);
                stream_trailer_ = read_art_trailer(end);
                hold_ = stream_trailer_.bytes;
            }
            // The min keeps the count from wrapping when a file has become shorter than the
            // trailer found in it.
            released_ = held_ - std::min(hold_, held_);
        } else if (stream_) {
            released_ = possible_trailer(held);
        } else {
            released_ = held_ > hold_ ? held_ - hold_ : 0;
        }
        // An empty piece tells the caller that the art has ended, so while everything is held back
        // another read follows.
        if (released_ > 0) break;
    }
    return std::span(buffer_.data(), released_);
}

OpenedArt open_art(ArtSource& source, std::string_view name) {
    ArtTrailer trailer;
    std::vector<std::uint8_t> head(kFormatHeadBytes);
    int error = 0;
    const bool stream = !source.seekable();
    if (!stream) trailer = read_art_trailer(source);
    const long n = stream || source.rewind() ? read_full(source, head) : -1;
    // The second rewind puts a file back at its first byte, where the reader has to begin.
    if (n < 0 || (!stream && !source.rewind())) error = errno != 0 ? errno : EIO;
    head.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    FormatChoice format = choose_format(head, trailer.fields, name);
    // A file's reader meets these bytes again after the rewind, and keeping them would give them
    // twice; a stream cannot go back, so its reader starts with them.
    if (!stream) head.clear();
    ArtReader reader(source, trailer, head);
    return {trailer, std::move(format), std::move(head), std::move(reader), error};
}

} // namespace vok
