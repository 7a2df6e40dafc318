// Byte file access over a POSIX descriptor. The open is non-blocking and
// checks the file type on the descriptor itself, so a FIFO or device named
// like an art file is refused without waiting and without a race; one that
// is asked for is opened again to wait for a FIFO's writer.
#include "files/byte_file.h"

#include "files/read_some.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

ByteFile::~ByteFile() { close(); }

bool ByteFile::open(const std::string& path, Accept accept) {
    close();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const bool stream = S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode);
    if (!S_ISREG(st.st_mode) && !(stream && accept == Accept::streams_too)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return false;
    }
    if (S_ISFIFO(st.st_mode)) {
        // A FIFO opened without waiting reads as empty until a writer comes.
        ::close(fd);
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
    } else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    seekable_ = !stream;
    return true;
}

bool ByteFile::seek_from_end(std::uint32_t back) {
    if (fd_ < 0 || !seekable_) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < back) return false;
    return ::lseek(fd_, -static_cast<off_t>(back), SEEK_END) >= 0;
}

bool ByteFile::rewind() { return fd_ >= 0 && seekable_ && ::lseek(fd_, 0, SEEK_SET) == 0; }

long ByteFile::read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0) return -1;
    std::size_t done = 0;
    while (done < buffer.size()) {
        const long n = read_some(fd_, buffer.subspan(done));
        if (n < 0) return done > 0 ? static_cast<long>(done) : -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

void ByteFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    seekable_ = false;
}

} // namespace vok
