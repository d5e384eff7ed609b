/*
 * Writes a picture's bytes to the target that writeTarget works out from the name. An open stream
 * is written directly, an ordinary or new file goes through replaceFile, and something else that
 * exists, such as a device, is opened and written in place.
 */
#include "pictures/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/posix/posix_files.h"

namespace nkalo {

bool writePicture(const std::string& file, std::string_view bytes, std::string& reason) {
    const std::optional<nk::posix::Target> target = nk::posix::writeTarget(file, &reason);
    if (!target) return false;
    int err = 0;
    if (target->stream >= 0) {
        // One of the program's own streams (/dev/stdout, /dev/fd/3): through the
        // stream, where it stands.
        err = ::fcntl(target->stream, F_GETFD) < 0 ? errno
                                                   : nk::posix::writeAll(target->stream, bytes);
    } else {
        struct stat st {};
        // A failed stat, as for a name that does not exist yet, also goes to replaceFile, which
        // gives its own reason.
        if (::stat(target->file.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
            return nk::posix::replaceFile(target->file, bytes, &reason);
        const int fd = ::open(target->file.c_str(), O_WRONLY | O_CLOEXEC);
        err = fd < 0 ? errno : nk::posix::writeAll(fd, bytes);
        // A write error can show up only at close; an earlier error is kept, being the first
        // cause.
        if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
    }
    if (err) reason = std::strerror(err);
    return err == 0;
}

}  // namespace nkalo
