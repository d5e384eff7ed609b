#include "platform/posix_files.h"

#include "build_info.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nk::posix {

bool exists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::uint64_t> size(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    // A folder or device holds no bytes of its own; its st_size means nothing to a user.
    return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

ReadStatus read(const std::string& path, std::string& bytes, std::string* reason) {
    auto failed = [&](const std::string& why) {
        if (reason) *reason = why;
        bytes.clear();
        return ReadStatus::Failed;
    };
    if (!exists(path)) {
        if (reason) *reason = std::strerror(ENOENT);
        return ReadStatus::Missing;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) return failed(std::strerror(errno));
    // Only ordinary files: a FIFO would block and a device such as /dev/zero never ends.
    if (S_ISDIR(st.st_mode)) return failed(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return failed("not an ordinary file");
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) return failed("larger than 8 MiB");
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(std::strerror(errno));
        }
        // Files in /proc claim no size and may grow while read.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) return failed("larger than 8 MiB");
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return ReadStatus::Ok;
}

std::vector<std::string> listFiles(const std::string& pattern) {
    std::vector<std::string> names;
    const auto slash = pattern.rfind('/');
    std::string folder(1, '.');
    if (slash == 0) {
        folder[0] = '/';
    } else if (slash != std::string::npos) {
        folder.assign(pattern, 0, slash);
    }
    // "*" and "?" are the only wildcards: "[" and a backslash stand for themselves.
    std::string namePattern;
    for (const char c : slash == std::string::npos ? pattern : pattern.substr(slash + 1)) {
        if (c == '[' || c == '\\') namePattern += '\\';
        namePattern += c;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;  // hidden on Linux
        if (::fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
        struct stat st{};
        const std::string full = folder + "/" + name;
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir's order is the file system's hash order; a sorted list is what people expect.
    std::sort(names.begin(), names.end());
    return names;
}

std::string findOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t b = 0;
    while (b <= p.size()) {
        auto e = p.find(':', b);
        if (e == std::string::npos) e = p.size();
        std::string dir = p.substr(b, e - b);
        if (dir.empty()) dir = ".";
        const std::string full = dir + "/" + program;
        if (::access(full.c_str(), X_OK) == 0) return full;
        b = e + 1;
    }
    return "";
}

bool openWith(const std::string& program, const std::string& path, std::chrono::milliseconds grace) {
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

std::string executableFolder() {
    char buf[4096];
    const auto n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<std::size_t>(n));
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "";
    return p.substr(0, slash);
}

}  // namespace nk::posix

namespace nk {

std::vector<Text> PosixFilePlatform::listFiles(const Text& pattern) {
    std::vector<Text> out;
    for (const auto& n : posix::listFiles(osPath(pattern))) out.push_back(fromUtf8(n));
    return out;
}

std::uint64_t PosixFilePlatform::clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

BuildSettings buildSettings(const Text& programFolder) {
    BuildSettings s;
    s.title = fromUtf8(NK_TITLE_UTF8);
    s.company = fromUtf8(NK_COMPANY_UTF8);
    s.major = NK_VERSION_MAJOR;
    s.minor = NK_VERSION_MINOR;
    s.revision = NK_VERSION_PATCH;
    s.programFolder = programFolder;
    return s;
}

}  // namespace nk
