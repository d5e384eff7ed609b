#include "platform/posix_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_files.h"
#include "platform/posix_search_path.h"

namespace nk::posix {

bool openWith(const std::string& program, const std::string& path,
              std::chrono::milliseconds grace) {
    if (!exists(path)) return false;
    // A name such as "-h" must reach the opener as a file, not as an option.
    const std::string arg = path[0] == '-' ? "./" + path : path;
    const std::string exe = findOnPath(program);
    if (exe.empty()) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Double fork so the opened program is never our zombie. The middle
        // process watches the opener for the grace period: an opener that fails
        // at once (no handler for the type) is a failure, one still running is not.
        ::setsid();
        const pid_t opener = ::fork();
        if (opener < 0) ::_exit(1);
        if (opener == 0) {
            const char* argv[] = {exe.c_str(), arg.c_str(), nullptr};
            ::execv(exe.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        const auto until = std::chrono::steady_clock::now() + grace;
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(opener, &status, WNOHANG);
            if (done == opener) ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            if (done < 0 && errno != EINTR) ::_exit(1);
            if (std::chrono::steady_clock::now() >= until) ::_exit(0);
            ::usleep(5000);
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace nk::posix
