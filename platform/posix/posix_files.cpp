#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace nk::posix {

bool exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::uint64_t> size(const std::string& path) {
    struct stat st {};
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
    struct stat found {};
    if (path.empty() || ::stat(path.c_str(), &found) != 0) {
        // Not there as far as FILEEXIST goes; the reason is the lookup's own
        // (a link loop, a folder that may not be searched).
        if (reason) *reason = std::strerror(path.empty() ? ENOENT : errno);
        return ReadStatus::Missing;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failed(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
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
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes)
            return failed("larger than 8 MiB");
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
        struct stat st {};
        const std::string full = folder + "/" + name;
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir's order is the file system's hash order; a sorted list is what people expect.
    std::sort(names.begin(), names.end());
    return names;
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

namespace {

// The fd of /proc/PID/fd/N (or /proc/PID/task/TID/fd/N) of this process, and
// so of /dev/fd/N, /dev/stdout and the like, whose folders lead there; -1 for
// any other path.
int streamNamed(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return -1;
    const std::string number = path.substr(slash + 1);
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    char resolved[PATH_MAX];
    if (!::realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), resolved)) return -1;
    const std::string folder = resolved, own = "/proc/" + std::to_string(::getpid());
    const bool fds =
        folder == own + "/fd" || (folder.rfind(own + "/task/", 0) == 0 && folder.size() > 3 &&
                                  folder.compare(folder.size() - 3, 3, "/fd") == 0);
    return fds ? std::stoi(number) : -1;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// A new file for the bytes beside `file`, made with `mode` less the umask (the
// kernel applies it, as it does for every new file); its descriptor or -1.
int createTemporary(const std::string& file, std::string& temp, mode_t mode) {
    const auto slash = file.rfind('/');
    const std::string stem = slash == std::string::npos
                                 ? "." + file
                                 : file.substr(0, slash + 1) + "." + file.substr(slash + 1);
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        temp = stem + ".";
        for (const unsigned char r : random) temp += kLetters[r % (sizeof kLetters - 1)];
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::optional<Target> writeTarget(const std::string& path, std::string* reason) {
    auto failed = [&](const std::string& why) -> std::optional<Target> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    if (path.empty()) return failed(std::strerror(ENOENT));
    std::string at = path;
    // As many links as the kernel itself follows.
    for (int links = 0; links <= 40; ++links) {
        if (const int fd = streamNamed(at); fd >= 0) return Target{at, fd};
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT && links > 0)
                return failed("the link leads to " + at + ", which does not exist");
            if (errno == ENOENT) return Target{at, -1};
            return failed(std::strerror(errno));
        }
        if (!S_ISLNK(st.st_mode)) return Target{at, -1};
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n < 0) return failed(std::strerror(errno));
        to.resize(static_cast<std::size_t>(n));
        at = to.front() == '/' ? to : folderOf(at) + "/" + to;
    }
    return failed(std::strerror(ELOOP));
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* reason,
                 unsigned newMode) {
    auto failed = [&](int err) {
        if (reason) *reason = std::strerror(err);
        return false;
    };
    const std::optional<Target> target = writeTarget(path, reason);
    if (!target) return false;
    // A stream's file is the shell's to keep: replaced, the shell would write on
    // into a file no longer there.
    if (target->stream >= 0) {
        if (reason) *reason = "not an ordinary file";
        return false;
    }
    const std::string& file = target->file;
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return failed(EISDIR);
    // A device or a FIFO in its place is never replaced by a file.
    if (existed && !S_ISREG(old.st_mode)) {
        if (reason) *reason = "not an ordinary file";
        return false;
    }

    std::string temp;
    const int fd = createTemporary(file, temp, existed ? 0600 : newMode & 07777);
    if (fd < 0) return failed(errno);
    int err = 0;
    if (existed) {
        // Only root can give the file back to its owner; anyone else owns it already.
        [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, old.st_gid);
        err = ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
    }
    if (!err) err = writeAll(fd, bytes);
    // A disk that fills up may say so only when the data reach it.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return failed(err);
    }
    return true;
}

}  // namespace nk::posix
