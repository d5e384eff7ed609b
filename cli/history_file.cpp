#include "cli/history_file.h"

// Only strunvis is used, which both of libbsd's variants share.
#define LIBBSD_NETBSD_VIS
#include <bsd/vis.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <thread>

#include "base/text.h"
#include "platform/posix/posix_files.h"

namespace nkalo {

namespace {

constexpr const char* kEditorCookie = "_HiStOrY_V2_";

std::string folderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sessions on one file take turns: the lock is the folder's, since the file
// itself is replaced by a new one at every save. A session stuck while holding
// it must not stop this one for good: after `wait` it gives up.
class FolderLock {
  public:
    FolderLock(const std::string& folder, std::chrono::milliseconds wait)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + wait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = errno;  // no locks on this file system: no save either
                return;
            }
            if (std::chrono::steady_clock::now() >= until) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        held_ = true;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }
    bool busy() const { return busy_; }
    int error() const { return error_; }

  private:
    int fd_;
    bool held_ = false, busy_ = false;
    int error_ = 0;
};

// A hang-up or a kill while the file is being replaced waits until it is done,
// so no temporary file is left behind.
class QuietSignals {
  public:
    QuietSignals() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGHUP);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~QuietSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    QuietSignals(const QuietSignals&) = delete;
    QuietSignals& operator=(const QuietSignals&) = delete;

  private:
    sigset_t old_;
};

}  // namespace

HistoryFile::Place HistoryFile::placeFromEnvironment() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') {
        const std::string folder = state;
        return {folder + "/pokoran/history", folderOf(folder)};
    }
    if (const char* home = std::getenv("HOME"); home && home[0])
        return {std::string(home) + "/.local/state/pokoran/history", home};
    return {};
}

HistoryFile::HistoryFile(Place place, std::ostream& warn, Waits waits)
    : place_(std::move(place)), warn_(warn), waits_(waits), off_(place_.file.empty()) {}

HistoryFile::~HistoryFile() { close(); }

std::vector<std::string> HistoryFile::parse(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    bool editorFormat = false;
    for (bool first = true; start < bytes.size(); first = false) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // A file edited elsewhere may end its lines with CR LF; no entered line ends with CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first && line == kEditorCookie) {
            editorFormat = true;
            continue;
        }
        if (editorFormat) {
            std::string plain(line.size() + 1, '\0');
            const int n = strunvis(plain.data(), line.c_str());
            if (n >= 0) line.assign(plain.data(), static_cast<std::size_t>(n));
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

HistoryFile::Found HistoryFile::look() {
    struct stat st {};
    if (::lstat(place_.file.c_str(), &st) != 0)
        return errno == ENOENT ? Found::Nothing : Found::Other;
    // A link must lead to an ordinary file; one that leads nowhere is left alone too.
    if (S_ISLNK(st.st_mode) && ::stat(place_.file.c_str(), &st) != 0) return Found::Other;
    return S_ISREG(st.st_mode) ? Found::File : Found::Other;
}

void HistoryFile::leaveAlone(const std::string& why) {
    warn_ << "nkalo: the history is not kept: " << why << "\n" << std::flush;
    off_ = true;
}

// Folders up to the file's, below the root only, private to the user as XDG
// state folders are.
void HistoryFile::makeFolders() {
    const std::string& file = place_.file;
    std::size_t from = 1;
    if (!place_.root.empty() && file.rfind(place_.root + "/", 0) == 0)
        from = place_.root.size() + 1;
    for (std::size_t p = file.find('/', from); p != std::string::npos; p = file.find('/', p + 1))
        ::mkdir(file.substr(0, p).c_str(), 0700);
}

// False when the path holds something else than an ordinary file.
bool HistoryFile::read(std::vector<std::string>& lines) {
    lines.clear();
    const Found found = look();
    if (found == Found::Nothing) return true;
    if (found == Found::Other) return false;
    // Never waits: a FIFO put there after the look is seen as such by fstat.
    const int fd = ::open(place_.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    const std::size_t from = size > kMaxReadBytes ? size - kMaxReadBytes : 0;
    std::string bytes(size - from, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    // Read from the middle, the first line is only the end of one.
    if (from > 0) {
        const auto first = bytes.find('\n');
        bytes.erase(0, first == std::string::npos ? bytes.size() : first + 1);
    }
    lines = parse(bytes);
    return true;
}

std::vector<std::string> HistoryFile::load() {
    std::vector<std::string> lines;
    if (off_) return lines;
    if (!place_.root.empty() && !isFolder(place_.root)) {
        leaveAlone("there is no folder " + place_.root);
        return lines;
    }
    if (!read(lines)) leaveAlone(place_.file + " is not an ordinary file");
    if (lines.size() > kLines) lines.erase(lines.begin(), lines.end() - kLines);
    // The editor stops at a line it cannot read as UTF-8, and every older line
    // with it; the file itself keeps its bytes.
    for (std::string& line : lines) line = nk::toUtf8(nk::fromUtf8(line));
    return lines;
}

void HistoryFile::add(const std::string& line) {
    if (off_ || line.empty() || line.size() > kMaxLineBytes) return;
    unsaved_.push_back(line);
    // Beyond the newest kLines a line would not be kept anyway.
    if (unsaved_.size() > kLines) unsaved_.erase(unsaved_.begin());
    save(waits_.line);
}

void HistoryFile::close() {
    if (off_ || unsaved_.empty() || save(waits_.end)) return;
    warn_ << "nkalo: the history in " << place_.file
          << " stayed locked by another session: " << unsaved_.size()
          << (unsaved_.size() == 1 ? " line was" : " lines were") << " not saved\n"
          << std::flush;
    unsaved_.clear();
}

bool HistoryFile::save(std::chrono::milliseconds wait) {
    makeFolders();
    const FolderLock lock(folderOf(place_.file), wait);
    if (lock.busy()) return false;  // the lines wait for the next save
    std::string reason;
    bool saved = false;
    if (lock.held()) {
        const QuietSignals quiet;
        std::vector<std::string> lines;
        if (!read(lines)) {
            leaveAlone(place_.file + " is not an ordinary file");
            return true;
        }
        // An entry equal to the one before it is kept once, as the editor keeps it.
        for (const std::string& l : unsaved_)
            if (lines.empty() || lines.back() != l) lines.push_back(l);
        if (lines.size() > kLines) lines.erase(lines.begin(), lines.end() - kLines);
        std::string bytes;
        for (const std::string& l : lines) bytes += l + '\n';
        saved = nk::posix::replaceFile(place_.file, bytes, &reason, 0600);
    } else {
        reason = std::strerror(lock.error());
    }
    if (saved) {
        unsaved_.clear();
        return true;
    }
    // The unsaved lines are tried again with the next one.
    if (!saidSaveFailed_) {
        saidSaveFailed_ = true;
        warn_ << "nkalo: cannot save the history in " << place_.file << ": " << reason
              << " (the file keeps its earlier lines)\n"
              << std::flush;
    }
    return true;
}

}  // namespace nkalo
