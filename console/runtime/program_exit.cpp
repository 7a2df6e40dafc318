// errno to DOS run-time error codes.
#include "program_exit.h"

#include <cerrno>

namespace vok {

// Errors sharing a DOS code are grouped; anything unlisted, even 0, falls to the default, so
// ENOSPC gives 101 when writing and EIO 100 when reading.
int dos_error_from_errno(int err, bool writing) {
    switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST: return kAccessDenied;
    default: return writing ? kDiskWriteError : kDiskReadError;
    }
}

} // namespace vok
