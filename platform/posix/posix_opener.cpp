#include "platform/posix/posix_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/posix_files.h"
#include "platform/posix/posix_search_path.h"

namespace nk::posix {

std::optional<OpenerWatch> startOpener(const std::string& program, const std::string& path,
                                       std::chrono::milliseconds grace) {
    if (!exists(path)) return std::nullopt;
    // A name such as "-h" must reach the opener as a file, not as an option.
    const std::string arg = path[0] == '-' ? "./" + path : path;
    const std::string exe = findOnPath(program);
    if (exe.empty()) return std::nullopt;
    int word[2];
    if (::pipe2(word, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(word[0]);
        ::close(word[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // Double fork so the opened program is never our zombie. The middle
        // process watches the opener for the grace period: an opener that fails
        // at once (no handler for the type) is a failure, one still running is not.
        ::setsid();
        ::close(word[0]);
        auto say = [&](bool opened) {
            const char byte = opened ? '1' : '0';
            [[maybe_unused]] const ssize_t n = ::write(word[1], &byte, 1);
            ::_exit(0);
        };
        const pid_t opener = ::fork();
        if (opener < 0) say(false);
        if (opener == 0) {
            const char* argv[] = {exe.c_str(), arg.c_str(), nullptr};
            ::execv(exe.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        if (grace == kUntilItEnds) {
            int status = 0;
            pid_t done;
            while ((done = ::waitpid(opener, &status, 0)) < 0 && errno == EINTR) {
            }
            say(done == opener && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const auto until = std::chrono::steady_clock::now() + grace;
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(opener, &status, WNOHANG);
            if (done == opener) say(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (done < 0 && errno != EINTR) say(false);
            if (std::chrono::steady_clock::now() >= until) say(true);
            ::usleep(5000);
        }
    }
    ::close(word[1]);
    return OpenerWatch{child, word[0]};
}

bool openerVerdict(const OpenerWatch& watch) {
    char byte = '0';
    ssize_t n;
    while ((n = ::read(watch.verdict, &byte, 1)) < 0 && errno == EINTR) {
    }
    ::close(watch.verdict);
    while (::waitpid(watch.watcher, nullptr, 0) < 0 && errno == EINTR) {
    }
    return n == 1 && byte == '1';
}

bool openWith(const std::string& program, const std::string& path,
              std::chrono::milliseconds grace) {
    const std::optional<OpenerWatch> watch = startOpener(program, path, grace);
    return watch && openerVerdict(*watch);
}

}  // namespace nk::posix
