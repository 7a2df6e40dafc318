// A file written whole beside the one it replaces and renamed over it only
// when finished, so the old file stays intact until the new one is complete on
// disk. The unfinished new file is removed on every way out: a failure, an
// abandoned write, and (through remove_unfinished_files, an ending cleanup)
// a signal, a hang-up or a lost terminal that ends the program.
#pragma once

#include <string>

namespace vok {

class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // True when `path` can be replaced this way: nothing of that name exists
    // yet, or a regular file of ours does in a directory we may write. Anything
    // else is written in place by its caller, as it always was: a directory,
    // link, device or FIFO is no file to swap out, a file of another owner
    // would change hands, and a locked directory allows no new file.
    static bool suits(const std::string& path);

    // Checks that an existing file of that name may be written (a read-only
    // one is never replaced), then creates the new file beside it, exclusively,
    // under a hidden name: a dot, the name, a dot and six random letters or
    // digits, so it ends unlike any name the caller chose. Returns its
    // descriptor for writing, or -1 with errno set.
    int create(const std::string& path);

    // Flushes `fd` to disk, closes it and renames the new file over the old.
    // Returns 0, or the errno value of the step that failed, in which case the
    // new file is gone and the old one untouched.
    int finish(int fd);

    // Removes the new file, if one is being written; the caller closes its descriptor.
    void abandon();

    bool active() const { return slot_ >= 0; }

private:
    int slot_ = -1; // entry in the table the ending-signal handlers read
    std::string path_;
    std::string new_path_;
};

// Removes every new file still being written. Async-signal-safe: the ending
// cleanup that the first create() adds.
void remove_unfinished_files() noexcept;

} // namespace vok
