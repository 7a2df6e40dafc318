// One read(2) of up to buffer.size() bytes, made again when a signal
// interrupted it before any byte came: the count read, 0 at the end, or -1
// with errno set for any other failure.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <unistd.h>

namespace vok {

inline long read_some(int fd, std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

} // namespace vok
