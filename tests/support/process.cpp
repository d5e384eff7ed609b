/*
 * Starts a child with fork and execv, its three standard streams joined to pipes, then feeds and
 * drains them in a single poll loop until both output pipes reach their end. Serving them together
 * matters: a child blocked on a full error pipe would never finish its output if that were read
 * first. Only then is the child reaped and its status taken.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nk::test {

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& extraEnv, const std::string& cwd) {
    ProcessResult r;
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // A program that could not be started must not pass for one that ran.
    auto cannot = [&](const char* what) {
        // The message is built before the closes below, which could change errno.
        r.err = std::string("runProcess: ") + what + ": " + std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) ::close(fd);
        return r;
    };
    if (::pipe(in) || ::pipe(out) || ::pipe(err)) return cannot("pipe");
    const pid_t pid = ::fork();
    if (pid < 0) return cannot("fork");
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The child must not keep its copy of in[1], or its standard input would never reach an
        // end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        // putenv keeps the pointer instead of copying; the strings live on in the child's memory
        // until execv replaces it.
        for (const auto& kv : extraEnv) {
            if (kv.find('=') == std::string::npos)
                ::unsetenv(kv.c_str());
            else
                ::putenv(const_cast<char*>(kv.c_str()));
        }
        // Exit status 126 means the folder could not be entered, 127 that execv failed. execv does
        // not search PATH, so argv[0] has to be a path.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    std::size_t written = 0;
    // With nothing to send, the pipe is closed at once so that the child reads end of file.
    if (input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }
    ::fcntl(in[1] < 0 ? out[0] : in[1], F_SETFL, O_NONBLOCK);
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
        if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) break;
        for (int i = 0; i < n; ++i) {
            // A hang-up also sets revents, so the read below gets its 0 and the stream is marked
            // closed.
            if (!fds[i].revents) continue;
            if (fds[i].fd == in[1]) {
                const auto w = ::write(in[1], input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // Closing after the last byte lets a child that reads to the end go on; -1 takes
                // the pipe out of the next poll.
                if (w < 0 || written == input.size()) {
                    ::close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            char buf[4096];
            const auto got = ::read(fds[i].fd, buf, sizeof buf);
            if (got <= 0) {
                if (fds[i].fd == out[0])
                    outOpen = false;
                else
                    errOpen = false;
                continue;
            }
            (fds[i].fd == out[0] ? r.out : r.err).append(buf, static_cast<std::size_t>(got));
        }
    }
    if (in[1] >= 0) ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace nk::test
