// Text files over POSIX descriptors with a 128-byte buffer. Disk output is
// collected and passed on when the buffer fills or at close; the standard
// output channel and devices get it at the end of every write call. A file
// opened to replace another is written beside it and swapped in at close. A
// failure of any kind ends the program with its DOS run-time code.
#include "text_file.h"

#include "files/read_some.h"
#include "program_exit.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEndOfFile = 0x1A;

// Clears O_NONBLOCK again: it only served to keep the open from waiting on a FIFO.
bool make_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// DOS tells a missing directory (3) from a missing file (2); POSIX says ENOENT to both.
int open_error(int err, const std::string& path, bool writing) {
    if (err == ENOENT) {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            const std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
            struct stat st {};
            if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
        }
    }
    return dos_error_from_errno(err, writing);
}

struct OpenedFile {
    int fd = -1;
    int error = 0; // the DOS code of the step that failed; then nothing is left open
    int cause = 0; // and its errno value
    struct stat status {};
};

// Opens without waiting on a FIFO, reads the file's status and makes the
// descriptor blocking again.
OpenedFile open_file(const std::string& path, int flags, bool writing) {
    OpenedFile file;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        file.cause = errno;
        file.error = open_error(file.cause, path, writing);
    } else if (::fstat(fd, &file.status) != 0 || !make_blocking(fd)) {
        file.cause = errno;
        file.error = dos_error_from_errno(file.cause, writing);
        ::close(fd);
    } else {
        file.fd = fd;
    }
    return file;
}

} // namespace

TextFile::~TextFile() {
    if (fd_ >= 0) ::close(fd_);
}

void TextFile::fail(int code, int cause, SourcePlace where) {
    if (replacement_.active()) {
        ::close(fd_);
        fd_ = -1;
        state_ = State::closed;
        replacement_.abandon();
    }
    console_.run_time_error(code, name_, cause, where);
}

void TextFile::require(State wanted, SourcePlace where) {
    if (state_ == wanted) return;
    if (state_ == State::closed) fail(kFileNotOpen, 0, where);
    fail(wanted == State::reading ? kFileNotOpenForInput : kFileNotOpenForOutput, 0, where);
}

// Opening a file that is still open closes it first, as close_text would.
void TextFile::close_open_file(SourcePlace where) {
    if (state_ != State::closed) close_text(where);
}

void TextFile::open_text_write(std::string_view name, SourcePlace where) {
    close_open_file(where);
    name_ = name;
    buffered_ = 0;
    read_pos_ = 0;
    if (name.empty()) {
        is_stdout_ = true;
        is_device_ = true;
        state_ = State::writing;
        return;
    }
    const OpenedFile file = open_file(std::string(name), O_WRONLY | O_CREAT | O_TRUNC, true);
    if (file.error != 0) fail(file.error, file.cause, where);
    fd_ = file.fd;
    is_stdout_ = false;
    is_device_ = !S_ISREG(file.status.st_mode);
    state_ = State::writing;
}

void TextFile::open_text_replace(std::string_view name, SourcePlace where) {
    close_open_file(where);
    const std::string path(name);
    if (path.empty() || !FileReplacement::suits(path)) {
        open_text_write(name, where);
        return;
    }
    name_ = path;
    buffered_ = 0;
    read_pos_ = 0;
    const int fd = replacement_.create(path);
    if (fd < 0) {
        const int err = errno;
        fail(open_error(err, path, true), err, where);
    }
    fd_ = fd;
    is_stdout_ = false;
    is_device_ = false;
    state_ = State::writing;
}

void TextFile::open_text_read(std::string_view name, SourcePlace where) {
    close_open_file(where);
    name_ = name;
    buffered_ = 0;
    read_pos_ = 0;
    const OpenedFile file = open_file(std::string(name), O_RDONLY, false);
    if (file.error != 0) fail(file.error, file.cause, where);
    // Only regular files are read: a directory, FIFO or device is refused, never waited on.
    if (!S_ISREG(file.status.st_mode)) {
        ::close(file.fd);
        fail(kAccessDenied, 0, where);
    }
    fd_ = file.fd;
    is_stdout_ = false;
    is_device_ = false;
    state_ = State::reading;
}

void TextFile::flush(SourcePlace where) {
    if (buffered_ == 0) return;
    if (is_stdout_) {
        const int err = console_.write_stdout({buffer_.data(), buffered_});
        buffered_ = 0;
        if (err != 0) fail(dos_error_from_errno(err, true), err, where);
        return;
    }
    std::size_t done = 0;
    while (done < buffered_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffered_ - done);
        const int err = n < 0 ? errno : 0;
        if (err == EINTR) continue;
        if (n <= 0) fail(err != 0 ? dos_error_from_errno(err, true) : kDiskWriteError, err, where);
        done += static_cast<std::size_t>(n);
    }
    buffered_ = 0;
}

void TextFile::put(std::uint8_t c, SourcePlace where) {
    if (buffered_ == buffer_.size()) flush(where);
    buffer_[buffered_++] = c;
}

void TextFile::end_write_call(SourcePlace where) {
    if (is_device_) flush(where);
}

void TextFile::write_char(std::uint8_t c, SourcePlace where) {
    require(State::writing, where);
    put(c, where);
    end_write_call(where);
}

void TextFile::write_text(std::string_view text, SourcePlace where) {
    require(State::writing, where);
    for (char c : text)
        put(static_cast<std::uint8_t>(c), where);
    end_write_call(where);
}

void TextFile::write_line(std::string_view text, SourcePlace where) {
    require(State::writing, where);
    for (char c : text)
        put(static_cast<std::uint8_t>(c), where);
    put(kCr, where);
    put(kLf, where);
    end_write_call(where);
}

int TextFile::peek(SourcePlace where) {
    if (read_pos_ == buffered_) {
        const long n = read_some(fd_, buffer_);
        if (const int err = n < 0 ? errno : 0) fail(dos_error_from_errno(err, false), err, where);
        buffered_ = static_cast<std::size_t>(n);
        read_pos_ = 0;
        if (n == 0) return -1;
    }
    return buffer_[read_pos_];
}

Text TextFile::read_line(std::size_t max_length, SourcePlace where) {
    require(State::reading, where);
    Text line;
    for (int c = peek(where); c >= 0 && c != kEndOfFile; c = peek(where)) {
        ++read_pos_;
        if (c == kCr) {
            if (peek(where) == kLf) ++read_pos_;
            break;
        }
        if (line.size() < max_length) line.push_back(static_cast<char>(c));
    }
    return line;
}

bool TextFile::at_eof(SourcePlace where) {
    require(State::reading, where);
    const int c = peek(where);
    return c < 0 || c == kEndOfFile;
}

void TextFile::close_text(SourcePlace where) {
    if (state_ == State::closed) fail(kFileNotOpen, 0, where);
    if (state_ == State::writing) flush(where);
    const int fd = fd_;
    const bool writing = state_ == State::writing;
    fd_ = -1;
    state_ = State::closed;
    is_stdout_ = false;
    is_device_ = false;
    buffered_ = 0;
    read_pos_ = 0;
    if (replacement_.active()) {
        if (const int err = replacement_.finish(fd)) fail(dos_error_from_errno(err, true), err, where);
        return;
    }
    if (fd >= 0 && ::close(fd) != 0 && writing) {
        const int err = errno;
        fail(dos_error_from_errno(err, true), err, where);
    }
}

} // namespace vok
