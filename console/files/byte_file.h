// Read-only byte access to a file by handle, with a seek relative to the end:
// what the SAUCE reader needs. Every call reports failure instead of ending
// the program; the handle is closed on destruction.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vok {

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // What an open takes besides a regular file (or a link to one): nothing
    // (opening never blocks), or also a FIFO or a character device, read
    // from start to end as a stream that cannot seek (a FIFO's open waits
    // for its writer, as cat's does).
    enum class Accept { files, streams_too };
    // Opens `path` (OS spelling) for reading only; false on failure, with
    // errno set (EINTR when a signal ended the wait for a FIFO's writer).
    bool open(const std::string& path, Accept accept = Accept::files);
    // False for a stream: seek_from_end and rewind then fail.
    bool seekable() const { return seekable_; }
    // Moves to `back` bytes before the end of the file; false when that lies
    // before the start or the seek fails.
    bool seek_from_end(std::uint32_t back);
    // Moves back to the start of the file; false when the seek fails.
    bool rewind();
    // Reads up to buffer.size() bytes; the count read, or -1 on failure.
    long read(std::span<std::uint8_t> buffer);
    void close();
    bool is_open() const { return fd_ >= 0; }
    // The open file's descriptor, still the file's to close; -1 when none is open.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool seekable_ = false;
};

} // namespace vok
