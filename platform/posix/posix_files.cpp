#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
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

// The file a path names, links followed; the path itself when there is none yet.
std::string realFile(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string* reason,
                 unsigned newMode) {
    auto failed = [&](int err) {
        if (reason) *reason = std::strerror(err);
        return false;
    };
    if (path.empty()) return failed(ENOENT);
    const std::string file = realFile(path);
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return failed(EISDIR);
    // A device or a FIFO in its place is never replaced by a file.
    if (existed && !S_ISREG(old.st_mode)) {
        if (reason) *reason = "not an ordinary file";
        return false;
    }

    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failed(errno);
    int err = 0;
    if (existed) {
        // Only root can give the file back to its owner; anyone else owns it already.
        [[maybe_unused]] const int owner = ::fchown(fd, old.st_uid, old.st_gid);
        err = ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
    } else {
        err = ::fchmod(fd, newMode & ~currentUmask() & 07777) == 0 ? 0 : errno;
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
