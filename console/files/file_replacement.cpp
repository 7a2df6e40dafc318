// File replacement over POSIX calls. The names of the new files being written
// live in a small file-level table, because the ending-signal handlers must
// reach them; each entry is filled and cleared with all signals held off, so
// a handler sees either no entry or a complete name of a file that exists.
#include "files/file_replacement.h"
#include "files/ending_cleanups.h"
#include "signal_hold.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {
namespace {

constexpr int kSlots = 4;
char g_unfinished[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_in_use[kSlots] = {};

std::string random_suffix(std::random_device& random) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, ' ');
    for (char& c : s)
        c = kChars[random() % (sizeof kChars - 1)];
    return s;
}

// The rename is durable only once the directory is on disk too; the new file is
// already complete there, so a failure here changes nothing for the caller.
void sync_directory(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool FileReplacement::suits(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    const std::string dir = directory_of(path);
    return ::faccessat(AT_FDCWD, dir.empty() ? "." : dir.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int FileReplacement::create(const std::string& path) {
    abandon();
    // Every way the program ends removes what is still unfinished.
    [[maybe_unused]] static const bool registered = (add_ending_cleanup(remove_unfinished_files), true);
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0;
    if (replacing) {
        // The same permission check as opening it for writing, without emptying it.
        const int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (probe < 0) return -1;
        ::close(probe);
    }
    const std::string dir = directory_of(path);
    const std::string base = path.substr(dir.size());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = dir + "." + base + "." + random_suffix(random);
        if (candidate.size() >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = -1;
        int err = 0;
        {
            SignalHold hold(SignalHold::all());
            int slot = 0;
            while (slot < kSlots && g_in_use[slot])
                ++slot;
            if (slot == kSlots) {
                errno = EMFILE;
                return -1;
            }
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            err = errno;
            if (fd >= 0) {
                std::memcpy(g_unfinished[slot], candidate.c_str(), candidate.size() + 1);
                g_in_use[slot] = 1;
                slot_ = slot;
            }
        }
        if (fd < 0) {
            if (err == EEXIST) continue;
            errno = err;
            return -1;
        }
        path_ = path;
        new_path_ = candidate;
        // The file keeps the permissions it had, as emptying it in place would.
        if (replacing && ::fchmod(fd, old.st_mode & 0777) != 0) {
            err = errno;
            ::close(fd);
            abandon();
            errno = err;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int FileReplacement::finish(int fd) {
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) {
        SignalHold hold(SignalHold::all());
        if (::rename(new_path_.c_str(), path_.c_str()) == 0) {
            g_in_use[slot_] = 0;
            slot_ = -1;
        } else {
            err = errno;
        }
    }
    if (err != 0) {
        abandon();
        return err;
    }
    sync_directory(directory_of(path_));
    return 0;
}

void FileReplacement::abandon() {
    if (slot_ < 0) return;
    {
        SignalHold hold(SignalHold::all());
        ::unlink(new_path_.c_str());
        g_in_use[slot_] = 0;
    }
    slot_ = -1;
}

void remove_unfinished_files() noexcept {
    for (int slot = 0; slot < kSlots; ++slot)
        if (g_in_use[slot]) ::unlink(g_unfinished[slot]);
}

} // namespace vok
