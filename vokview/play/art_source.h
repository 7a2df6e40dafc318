// Where the bytes of an art file come from, and the file opened as art: its
// trailer, its format and a reader of its art. A file (on disk or in memory)
// is read from its end for its trailer before anything else; a stream (a
// pipe, a FIFO, a device) only from its start, so its first bytes and its
// name say its format, its art is 80 columns wide, and its trailer is known
// once its end has come. Either way the reader hands out the art's bytes and never those
// of a trailer.
#pragma once

#include "art_format.h"
#include "sauce.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vok {

// How many first bytes the choice of format looks at.
inline constexpr std::size_t kFormatHeadBytes = 16;
// The longest trailer: 255 comment lines, their identifier and the record.
inline constexpr std::size_t kLongestTrailer = 255 * 64 + 5 + kSauceRecord;

class ArtSource {
public:
    virtual ~ArtSource() = default;
    // Up to buffer.size() bytes from where the last read ended: the count, 0
    // at the end, -1 with errno set on a failure.
    virtual long read(std::span<std::uint8_t> buffer) = 0;
    // A file can move to `back` bytes before its end or back to its start
    // (false when the move fails); a stream cannot.
    virtual bool seekable() const = 0;
    virtual bool seek_from_end(std::uint32_t back) = 0;
    virtual bool rewind() = 0;
};

// An open descriptor, which stays the caller's: a regular file is a file,
// anything else a stream.
class DescriptorSource final : public ArtSource {
public:
    explicit DescriptorSource(int fd);
    long read(std::span<std::uint8_t> buffer) override;
    bool seekable() const override { return regular_; }
    bool seek_from_end(std::uint32_t back) override;
    bool rewind() override;

private:
    int fd_;
    bool regular_;
};

// A file held in memory (a member read from an archive, a test's bytes).
class MemorySource final : public ArtSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    long read(std::span<std::uint8_t> buffer) override;
    bool seekable() const override { return true; }
    bool seek_from_end(std::uint32_t back) override;
    bool rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The art of a source in pieces: a file's up to its trailer, a stream's with
// the bytes from where a trailer could begin ("SAUCE" or "COMNT" no further
// than the longest trailer from the end) held back until its end shows
// whether they are one.
class ArtReader {
public:
    // `trailer` is a file's (a stream's is found at its end); `head`, the
    // bytes a stream gave already.
    ArtReader(ArtSource& source, const ArtTrailer& trailer, std::span<const std::uint8_t> head = {});
    // The next piece of the art, valid until the next call; empty once the
    // art has ended or a read has failed (error() is then its errno).
    std::span<const std::uint8_t> next();
    // The piece handed out last was the art's last.
    bool at_end() const { return ended_; }
    int error() const { return error_; }
    // A stream's trailer, once its end has come (before its last piece is
    // handed out); empty for a file.
    const ArtTrailer& stream_trailer() const { return stream_trailer_; }
    ArtSource& source() { return *source_; }

private:
    ArtSource* source_;
    bool stream_;
    std::size_t hold_; // a file's trailer, held back from its end
    std::vector<std::uint8_t> buffer_;
    std::size_t held_ = 0;     // bytes in buffer_
    std::size_t released_ = 0; // of them, handed out by the last call
    bool ended_ = false;
    int error_ = 0;
    ArtTrailer stream_trailer_;
};

// A source opened as art, read from its start from here on.
struct OpenedArt {
    ArtTrailer trailer; // a file's (a stream's comes from the reader at its end)
    FormatChoice format;
    std::vector<std::uint8_t> head; // a stream's first bytes, read for the choice of format
    ArtReader reader;
    int error = 0; // errno of a read that failed while opening; nothing else is then of use
};

// `name` lends its extension to the choice of format.
OpenedArt open_art(ArtSource& source, std::string_view name);

} // namespace vok
