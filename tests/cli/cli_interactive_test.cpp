// The interactive calculator on a real terminal (a pseudo-terminal): line editing,
// history recalled with the arrow keys and kept between sessions, Ctrl-C and Ctrl-D,
// pasted text, any locale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// How nkalo is started on its terminal.
struct Session {
    std::string locale = "C.UTF-8";  // LC_ALL
    std::string errors{};            // a file for standard error; empty: the terminal
    std::string limits{};            // shell commands run before it (ulimit, trap)
    std::vector<std::string> env{};  // NAME=VALUE set, NAME alone removed
    std::string program{};           // another nkalo; empty: NKALO_EXE
};

// nkalo on a terminal of its own, with its history in `state`.
class Terminal {
  public:
    explicit Terminal(const fs::path& state, const Session& session = {}) {
        pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            setenv("TERM", "xterm", 1);
            setenv("LC_ALL", session.locale.c_str(), 1);
            setenv("NKALO", session.program.empty() ? NKALO_EXE : session.program.c_str(), 1);
            for (const std::string& e : session.env) {
                const auto eq = e.find('=');
                if (eq == std::string::npos)
                    unsetenv(e.c_str());
                else
                    setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            std::string script = session.limits.empty() ? "" : session.limits + "; ";
            script += "exec \"$NKALO\"";
            if (!session.errors.empty()) script += " 2>'" + session.errors + "'";
            execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ > 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool started() const { return pid_ > 0; }

    // Keys as the terminal sends them; what it shows meanwhile is read, so a
    // long text cannot stall on a full screen buffer.
    void type(const std::string& keys) {
        std::size_t sent = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sent < keys.size() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n =
                write(fd_, keys.data() + sent, std::min<std::size_t>(4096, keys.size() - sent));
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;
            readSome(n > 0 ? 0 : 10);
        }
        ASSERT_EQ(sent, keys.size());
    }
    // Waits (30 s at most) until `text` is shown after everything matched so far,
    // and moves past it: the session is read in order.
    bool next(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            if (const auto p = shown_.find(text, mark_); p != std::string::npos) {
                mark_ = p + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline || !readSome(100)) return false;
        }
    }
    // The exit status, or -1 when it has not ended within 10 s (then it is killed).
    int exitStatus() {
        int status = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;  // killed by the destructor
            readSome(100);  // keeps reading what it shows
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The terminal closes, as when its window is closed: nkalo gets a hang-up.
    void hangUp() {
        close(fd_);
        fd_ = -1;
    }
    // The end of what is shown, for failure messages (a long session is cut).
    std::string shown() const {
        return shown_.size() > 2000 ? "…" + shown_.substr(shown_.size() - 2000) : shown_;
    }

  private:
    // False once the terminal is closed.
    bool readSome(int waitMs) {
        if (fd_ < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return true;
        char buf[65536];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        if (n <= 0) return false;
        shown_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    std::string shown_;
    std::size_t mark_ = 0;
};

class Interactive : public ::testing::Test {
  protected:
    fs::path history() const { return state / "pokoran" / "history"; }
    void writeHistory(const std::string& bytes) const {
        fs::create_directories(state / "pokoran");
        std::ofstream(history(), std::ios::binary) << bytes;
    }
    std::string savedHistory() const { return nk::test::fileBytes(history()); }
    // One line calculated, its answer awaited, the next prompt shown.
    static void calculate(Terminal& t, const std::string& line, const std::string& answer) {
        t.type(line + "\r");
        ASSERT_TRUE(t.next(answer)) << t.shown();
        ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    }
    const nk::test::TempFolder folder{"nkalo-tty"};
    const fs::path& state = folder.path();
};

TEST_F(Interactive, CalculatesLineByLineUntilExit) {
    Terminal t(state);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("1+2\r");
    ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\r");  // an empty input gives an empty entry
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("[FOO]\r");
    ASSERT_TRUE(t.next("エラー番号 5：")) << t.shown();
    ASSERT_TRUE(t.next("[FOO]= <計算できません>")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);  // errors are part of using it: the session ends with 0
}

TEST_F(Interactive, ArrowUpRecallsTheLastLineAndTheHistoryIsKept) {
    {
        Terminal t(state);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.next("nkalo> "));
        t.type("1+2\r");
        ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
        ASSERT_TRUE(t.next("nkalo> "));
        t.type("\x1b[A\r");  // arrow up, Return
        ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
        ASSERT_TRUE(t.next("nkalo> "));
        t.type("\x04");  // Ctrl-D on an empty line ends the session
        EXPECT_EQ(t.exitStatus(), 0);
    }
    EXPECT_NE(savedHistory().find("1+2"), std::string::npos);

    // A new session starts with the old lines.
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\x1b[A\r");
    ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST_F(Interactive, CtrlDEndsAnEmptyLineQuietlyAndDeletesInAnother) {
    Terminal t(state);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("12\x1b[D\x04\r");  // left of the 2, Ctrl-D deletes it
    ASSERT_TRUE(t.next("1 =  1")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\x04");
    EXPECT_EQ(t.exitStatus(), 0);
    // The session ends on a line of its own, without the key's "^D".
    const std::string end = t.shown().substr(t.shown().rfind("nkalo> "));
    EXPECT_EQ(end.find("^D"), std::string::npos) << end;
}

TEST_F(Interactive, CtrlCDropsTheLineBeingTyped) {
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("12345");
    ASSERT_TRUE(t.next("12345"));
    t.type("\x03");  // Ctrl-C
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    t.type("7*6\r");
    ASSERT_TRUE(t.next("7*6 =  42")) << t.shown();
    EXPECT_EQ(t.shown().find("123457*6"), std::string::npos);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
}

// The editor reads UTF-8 whatever the locale says: in a C locale 度 was dropped
// and the answer looked like any other.
TEST_F(Interactive, ReadsUtf8InAnyLocale) {
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        Terminal t(state, {.locale = locale});
        ASSERT_TRUE(t.next("nkalo> "));
        calculate(t, "SIN(30度)*2", "SIN(30度)*2 =  1");
        calculate(t, "１＋２", "１＋２ =  3");
        t.type("exit\r");
        EXPECT_EQ(t.exitStatus(), 0);
    }
}

// Two sessions on one history file keep both their lines.
TEST_F(Interactive, SessionsAtOnceKeepEachOthersLines) {
    Terminal a(state), b(state);
    ASSERT_TRUE(a.next("nkalo> "));
    ASSERT_TRUE(b.next("nkalo> "));
    calculate(a, "1+1", "1+1 =  2");
    calculate(b, "2+2", "2+2 =  4");
    calculate(a, "3+3", "3+3 =  6");
    a.type("\x04");
    EXPECT_EQ(a.exitStatus(), 0);
    b.type("\x04");
    EXPECT_EQ(b.exitStatus(), 0);
    EXPECT_EQ(savedHistory(), "1+1\n2+2\n3+3\n");
}

// A line is kept when it is entered: the terminal may close at any time.
TEST_F(Interactive, ALineEnteredBeforeTheTerminalClosesIsKept) {
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    calculate(t, "6*7", "6*7 =  42");
    t.hangUp();
    EXPECT_EQ(t.exitStatus(), -1);  // ended by the hang-up
    EXPECT_EQ(savedHistory(), "6*7\n");
}

// A file of plain lines, or in the line editor's own format (spaces as \040),
// is read and keeps its lines; it is written back as plain lines.
TEST_F(Interactive, EarlierHistoryFilesAreReadAndKept) {
    struct Row {
        std::string file, recalled, answer, saved;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"7*6\n8*9\n", "8*9", "8*9 =  72", "7*6\n8*9\n"},
        Row{"_HiStOrY_V2_\n7*6\n1\\040+\\0402\n", "1 + 2", "1 + 2 =  3", "7*6\n1 + 2\n"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        writeHistory(row.file);
        Terminal t(state);
        ASSERT_TRUE(t.next("nkalo> "));
        calculate(t, "\x1b[A", row.answer);  // arrow up: the newest line
        t.type("\x04");
        EXPECT_EQ(t.exitStatus(), 0);
        EXPECT_EQ(savedHistory(), row.saved);
    }
}

// A line of the file that is not UTF-8 (a lone byte, a cut character, Latin-1)
// is recalled as replacement characters, and the lines before it stay in reach.
TEST_F(Interactive, ALineThatIsNotUtf8DoesNotHideTheOlderOnes) {
    for (const std::string bad : {"\xff", "2+\xe3\x81", "caf\xe9"}) {
        SCOPED_TRACE(bad);
        writeHistory("1+1\n" + bad + "\n3+3\n");
        Terminal t(state);
        ASSERT_TRUE(t.next("nkalo> "));
        calculate(t, "\x1b[A\x1b[A\x1b[A", "1+1 =  2");  // up past the bad line
        t.type("\x04");
        EXPECT_EQ(t.exitStatus(), 0);
        EXPECT_EQ(savedHistory(), "1+1\n" + bad + "\n3+3\n1+1\n");
    }
}

// A home that is not there, as system users have, gets no folders made above
// it: one word that the history is not kept, and the session goes on.
TEST_F(Interactive, AHomeThatIsNotThereKeepsNoHistory) {
    const fs::path home = state / "nonexistent";
    Terminal t(state, {.env = {"XDG_STATE_HOME", "HOME=" + home.string()}});
    ASSERT_TRUE(t.next("nkalo: the history is not kept: there is no folder " + home.string()))
        << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    calculate(t, "1+2", "1+2 =  3");
    calculate(t, "\x1b[A", "1+2 =  3");  // recalled within the session
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(home));
    EXPECT_EQ(t.shown().find("not kept", t.shown().find("not kept") + 1), std::string::npos)
        << "one warning";
}

// Only an ordinary file is read or written: anything else in its place is left
// as it is, with one warning, and the session goes on without a history file.
TEST_F(Interactive, SomethingElseInTheHistorysPlaceIsLeftAlone) {
    fs::create_directories(state / "pokoran");
    const fs::path other = state / "other";
    struct Row {
        const char* what;
        std::function<void()> make;
        bool onlyRoot = false;  // only root makes device nodes
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"FIFO", [&] { ASSERT_EQ(mkfifo(history().c_str(), 0644), 0); }},
        Row{"link to a FIFO",
            [&] {
                ASSERT_EQ(mkfifo(other.c_str(), 0644), 0);
                fs::create_symlink(other, history());
            }},
        Row{"folder", [&] { fs::create_directory(history()); }},
        // A device node of our own standing for /dev/null, whose mode must not change.
        Row{"link to a device",
            [&] {
                ASSERT_EQ(mknod(other.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                fs::create_symlink(other, history());
            },
            true},
        Row{"link to nothing", [&] { fs::create_symlink(other, history()); }},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.what);
        if (row.onlyRoot && geteuid() != 0) continue;
        fs::remove_all(history());
        fs::remove_all(other);
        row.make();
        struct stat before {};
        const bool hasOther = stat(other.c_str(), &before) == 0;
        const fs::file_type type = fs::symlink_status(history()).type();
        Terminal t(state);
        ASSERT_TRUE(t.next("nkalo: the history is not kept: " + history().string() +
                           " is not an ordinary file"))
            << t.shown();
        ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
        calculate(t, "1+2", "1+2 =  3");
        calculate(t, "\x1b[A", "1+2 =  3");  // recalled within the session
        t.type("exit\r");
        EXPECT_EQ(t.exitStatus(), 0);
        EXPECT_EQ(t.shown().find("not kept", t.shown().find("not kept") + 1), std::string::npos)
            << "one warning";
        EXPECT_EQ(fs::symlink_status(history()).type(), type);
        struct stat after {};
        if (hasOther) {
            ASSERT_EQ(stat(other.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }
}

// A save that fails (here: a file size limit, as a full disk) keeps the old file
// whole and says so once.
TEST_F(Interactive, AFailedSaveKeepsTheOldFileAndSaysSoOnce) {
    std::string old;
    for (int i = 0; i < 100; ++i) old += "1234567890+" + std::to_string(i) + "\n";
    writeHistory(old);
    Terminal t(state, {.limits = "trap '' XFSZ; ulimit -f 1"});
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("1+2\r");
    ASSERT_TRUE(
        t.next("nkalo: cannot save the history in " + history().string() + ": File too large"))
        << t.shown();
    ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    calculate(t, "3+4", "3+4 =  7");
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.shown().find("cannot save", t.shown().find("cannot save") + 1), std::string::npos)
        << "one message";
    EXPECT_EQ(savedHistory(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(state / "pokoran"), fs::directory_iterator()), 1)
        << "no temporary file left";
}

// A pasted line of a megabyte arrives whole and right, with the marks a terminal
// puts around a paste and without them.
TEST_F(Interactive, APastedMegabyteArrivesWhole) {
    std::string text = "[COM/";
    while (text.size() < (1u << 20)) text += "あいう0123456789";
    text += "]1+2";
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "unmarked");
        Terminal t(state);
        ASSERT_TRUE(t.next("nkalo> "));
        t.type(marked ? "\x1b[200~" + text + "\x1b[201~\r" : text + "\r");
        ASSERT_TRUE(t.next("[CAL/" + text + "] =  3")) << t.shown();
        ASSERT_TRUE(t.next("nkalo> "));
        t.type("exit\r");
        EXPECT_EQ(t.exitStatus(), 0);
    }
}

// A paste of several lines calculates each, as typed.
TEST_F(Interactive, APasteOfSeveralLinesCalculatesEach) {
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\x1b[200~1+2\r3*4\r5\x1b[201~-1\r");
    ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
    ASSERT_TRUE(t.next("3*4 =  12")) << t.shown();
    ASSERT_TRUE(t.next("5-1 =  4")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
}

// Editing needs standard input and output on the terminal, not standard error:
// with it in a log, Ctrl-A still goes to the start of the line.
TEST_F(Interactive, EditingWorksWithStandardErrorInALog) {
    const fs::path log = state / "log";
    Terminal t(state, {.errors = log.string()});
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    calculate(t,
              "12\x01"
              "3",
              "312 =  312");
    calculate(t, "[FOO]", "[FOO]= <計算できません>");
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
    const std::string errors = nk::test::fileBytes(log);
    EXPECT_NE(errors.find("エラー番号 5："), std::string::npos) << errors;
}

// Ctrl-D at an input box cancels that box alone: the next box asks again, and
// the answer typed for it is its answer, not a line of its own.
TEST_F(Interactive, CtrlDCancelsOneInputBox) {
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("[INPUTBOX/a/b/c]+1\r");
    ASSERT_TRUE(t.next("[b] a (c): ")) << t.shown();
    t.type("\x04");  // cancelled: the box gives nothing
    ASSERT_TRUE(t.next("[CAL/[INPUTBOX/a/b/c]+1] =  1")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    t.type("[INPUTBOX/d/e/f]+1\r");
    ASSERT_TRUE(t.next("[e] d (f): ")) << t.shown();
    t.type("41\r");
    ASSERT_TRUE(t.next("[CAL/[INPUTBOX/d/e/f]+1] =  42")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    // An answer is no line of the calculator's: Up recalls the calculation.
    calculate(t, "\x1b[A\r41", "[CAL/[INPUTBOX/d/e/f]+1] =  42");
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.shown().find("41 =  41"), std::string::npos);
    EXPECT_EQ(savedHistory(), "[INPUTBOX/a/b/c]+1\n[INPUTBOX/d/e/f]+1\nexit\n");
}

// Control characters pasted into a line, and sequences made of them, show as
// what they are in the answer, the report and a dialog: ESC[2J clears nothing,
// ESC c resets nothing.
TEST_F(Interactive, PastedControlCharactersAreShownNotObeyed) {
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\x1b[200~a\x1b[2Jb\x07\x1b[201~\r");  // "[" opens a command that is not closed
    ASSERT_TRUE(t.next("a^[[2Jb^G= <計算できません>")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    t.type(
        "\x1b[200~[MSG/a\x1b"
        "cb\x7f"
        "c\xc2\x9b"
        "2J]1\x1b[201~\r");  // ESC c, DEL, and CSI in its eight-bit form
    ASSERT_TRUE(t.next("a^[cb^?c^[[2J")) << t.shown();
    ASSERT_TRUE(t.next("=  1")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    t.type(
        "\x1b[200~[NO\x1b"
        "cSUCH]\x1b[201~\r");
    ASSERT_TRUE(t.next("NO^[cSUCH")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.shown().find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(t.shown().find("\x1b"
                             "c"),
              std::string::npos);
    EXPECT_EQ(t.shown().find('\x07'), std::string::npos);
    EXPECT_EQ(t.shown().find("\xc2\x9b"), std::string::npos);
}

// The line editor is a module the interactive session loads: a run that is not
// one starts without libedit and what it pulls in.
TEST(LineEditorModule, OnlyTheInteractiveSessionLoadsIt) {
    const auto libraries = nk::test::nkalo({"-c", "1+2"}, {.env = {"LD_TRACE_LOADED_OBJECTS=1"}});
    EXPECT_NE(libraries.out.find("libc.so"), std::string::npos) << libraries.out;
    for (const char* library : {"libedit", "libbsd", "libtinfo"})
        EXPECT_EQ(libraries.out.find(library), std::string::npos) << library;
}

// Without its module the session still calculates, reading lines as typed.
TEST_F(Interactive, WithoutTheEditorsModuleLinesAreReadAsTyped) {
    const fs::path alone = state / "nkalo";
    fs::copy_file(NKALO_EXE, alone);
    fs::permissions(alone, fs::perms::owner_all);
    Terminal t(state, {.program = alone.string()});
    ASSERT_TRUE(t.next("nkalo: cannot load the line editor " + (state / "modules").string() +
                       "/nkalo_edit.so"))
        << t.shown();
    ASSERT_TRUE(t.next("lines are read without editing or history")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> ")) << t.shown();
    calculate(t, "1+2", "1+2 =  3");
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
}

// Read from a pipe, the answer is not echoed: the prompt's line is ended for it,
// so what follows starts on a line of its own.
TEST(InputBoxOffTerminal, EndsItsPromptLine) {
    const auto r = nk::test::nkalo({}, {.input = "[INPUTBOX/a/b/c]x\nhello\n[FOO]\n"});
    EXPECT_EQ(r.out, "hellox\n");
    // The report of the next line starts a line of its own.
    EXPECT_EQ(r.err.rfind("[b] a (c): \n    [", 0), 0u) << r.err;
}

}  // namespace
