// The history file in-process: its lines, its bound, what stays out of it, and
// sessions writing at once or waiting for each other's lock.
#include "cli/history_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nkalo {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class History : public ::testing::Test {
  protected:
    std::string saved() const { return nk::test::fileBytes(file); }
    HistoryFile::Place place() const { return {file, dir.path()}; }
    std::set<std::string> savedLines() const {
        std::set<std::string> lines;
        std::istringstream in(saved());
        for (std::string l; std::getline(in, l);) lines.insert(l);
        return lines;
    }
    nk::test::TempFolder dir;
    fs::path file = dir / "pokoran" / "history";
    std::ostringstream warnings;
};

// The folder's lock, as another session holds it while it saves.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << folder;
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

// `sessions` processes that each enter `lines` lines as soon as they are let
// go; true when every one ended without a word of warning.
bool enterAtOnce(const HistoryFile::Place& place, int sessions, int lines,
                 milliseconds holdLock = milliseconds(0)) {
    int go[2];
    if (::pipe(go) != 0) return false;
    std::vector<pid_t> children;
    for (int s = 0; s < sessions; ++s) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char byte = 0;
            const bool started = ::read(go[0], &byte, 1) == 0;  // all start when it closes
            std::ostringstream warn;
            {
                HistoryFile h(place, warn);
                for (int l = 0; l < lines; ++l) h.add(std::to_string(s) + "+" + std::to_string(l));
            }
            ::_exit(started && warn.str().empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    {
        fs::create_directories(fs::path(place.file).parent_path());
        HeldLock lock(fs::path(place.file).parent_path());
        ::close(go[1]);
        std::this_thread::sleep_for(holdLock);
    }
    bool quiet = true;
    for (const pid_t pid : children) {
        int status = -1;
        quiet &= ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return quiet;
}

std::set<std::string> linesOf(int sessions, int lines) {
    std::set<std::string> all;
    for (int s = 0; s < sessions; ++s)
        for (int l = 0; l < lines; ++l) all.insert(std::to_string(s) + "+" + std::to_string(l));
    return all;
}

TEST_F(History, KeepsTheNewestLinesOnly) {
    {
        HistoryFile h(place(), warnings);
        for (std::size_t i = 0; i < HistoryFile::kLines + 5; ++i) h.add(std::to_string(i));
    }
    const std::vector<std::string> lines = HistoryFile(place(), warnings).load();
    ASSERT_EQ(lines.size(), HistoryFile::kLines);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(HistoryFile::kLines + 4));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(History, ARepeatedLineAndAVeryLongOneStayOut) {
    HistoryFile h(place(), warnings);
    h.add("1+2");
    h.add("1+2");
    h.add(std::string(HistoryFile::kMaxLineBytes + 1, '1'));
    h.add("");
    h.add("3+4");
    EXPECT_EQ(saved(), "1+2\n3+4\n");
}

TEST_F(History, ReadsPlainLinesAndTheEditorsOwnFormat) {
    struct Row {
        std::string bytes;
        std::vector<std::string> lines;
        nk::test::RowAt at{};
    };
    // In the editor's format a backslash and three octal digits stand for one byte: \040 is a
    // blank and \134 a backslash. Exactly three digits are taken, so "\0402" is a blank followed
    // by 2. The mark line itself is not returned.
    const Row rows[] = {
        Row{"a\nb\n", {"a", "b"}},
        Row{"a\n\nb", {"a", "b"}},  // blank lines dropped, the last line without its end
        Row{"a\r\nb\r\n", {"a", "b"}},
        Row{"_HiStOrY_V2_\n1\\040+\\0402\na\\134b\nSIN(30度)\n", {"1 + 2", "a\\b", "SIN(30度)"}},
        Row{"x\n_HiStOrY_V2_\n", {"x", "_HiStOrY_V2_"}},  // the mark counts on the first line only
        Row{"", {}},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(HistoryFile::parse(row.bytes), row.lines);
    }
}

// Bytes that are not UTF-8 reach the editor as U+FFFD, and the file keeps them.
TEST_F(History, ALineThatIsNotUtf8IsReadAsReplacementCharacters) {
    fs::create_directories(file.parent_path());
    const std::string old = "1+1\n\xff\n2+\xe3\x81\ncaf\xe9\n3+3\n";
    std::ofstream(file, std::ios::binary) << old;
    HistoryFile h(place(), warnings);
    // One for each byte, as the engine reads the bytes of a line.
    const std::string bad = "\xef\xbf\xbd";
    EXPECT_EQ(h.load(),
              (std::vector<std::string>{"1+1", bad, "2+" + bad + bad, "caf" + bad, "3+3"}));
    h.add("4+4");
    EXPECT_EQ(saved(), old + "4+4\n");
    EXPECT_EQ(warnings.str(), "");
}

// A home that is not there (a system user's /nonexistent) gets no folders made
// above it; the session says once that it keeps no history.
TEST_F(History, NoFolderIsMadeAboveAHomeThatIsNotThere) {
    const fs::path home = dir / "nonexistent";
    HistoryFile h({(home / ".local/state/pokoran/history").string(), home.string()}, warnings);
    EXPECT_TRUE(h.load().empty());
    h.add("1+2");
    h.add("3+4");
    EXPECT_FALSE(fs::exists(home));
    EXPECT_EQ(warnings.str(),
              "nkalo: the history is not kept: there is no folder " + home.string() + "\n");
}

// Sessions entering lines at the same moment take turns: none is lost.
TEST_F(History, SessionsEnteringLinesAtOnceKeepThemAll) {
    ASSERT_TRUE(enterAtOnce(place(), 16, 5));
    EXPECT_EQ(savedLines(), linesOf(16, 5));
}

// Another session holding the lock longer than a line waits: the lines wait
// for a later save, never written past the lock, and nothing is said.
TEST_F(History, ALockHeldLongerThanALineWaitsLosesNoLine) {
    ASSERT_TRUE(enterAtOnce(place(), 16, 5, milliseconds(1500)));
    EXPECT_EQ(savedLines(), linesOf(16, 5));
}

TEST_F(History, ALineThatFoundTheFileLockedIsSavedWithTheNext) {
    fs::create_directories(file.parent_path());
    HistoryFile h(place(), warnings, {milliseconds(10), milliseconds(10)});
    HeldLock lock(file.parent_path());
    h.add("1+1");
    EXPECT_FALSE(fs::exists(file));
    lock.release();
    h.add("2+2");
    EXPECT_EQ(saved(), "1+1\n2+2\n");
    EXPECT_EQ(warnings.str(), "");
}

// Only a lock that never comes back loses lines, and the session's end says how many.
TEST_F(History, ASessionEndingWhileTheFileStaysLockedSaysWhatIsLost) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "0+0\n";
    HeldLock lock(file.parent_path());
    {
        HistoryFile h(place(), warnings, {milliseconds(10), milliseconds(50)});
        h.add("1+1");
        h.add("2+2");
        EXPECT_EQ(warnings.str(), "");
    }
    EXPECT_EQ(saved(), "0+0\n");
    EXPECT_EQ(warnings.str(), "nkalo: the history in " + file.string() +
                                  " stayed locked by another session: 2 lines were not saved\n");
}

}  // namespace
}  // namespace nkalo
