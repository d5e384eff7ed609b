// The interactive calculator on a real terminal (a pseudo-terminal): line editing,
// history recalled with the arrow keys and kept between sessions, Ctrl-C and Ctrl-D.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/nkalo_process.h"

namespace {

namespace fs = std::filesystem;

// nkalo on a terminal of its own, with its history in `state`.
class Terminal {
  public:
    explicit Terminal(const fs::path& state) {
        pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            setenv("TERM", "xterm", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(NKALO_EXE, NKALO_EXE, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool started() const { return pid_ > 0; }

    void type(const std::string& keys) {
        ASSERT_EQ(write(fd_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits (10 s at most) until `text` is shown after everything matched so far,
    // and moves past it: the session is read in order.
    bool next(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            if (const auto p = shown_.find(text, mark_); p != std::string::npos) {
                mark_ = p + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline || !readSome()) return false;
        }
    }
    // The exit status, or -1 when it has not ended within 10 s (then it is killed).
    int exitStatus() {
        int status = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;  // killed by the destructor
            readSome();  // keeps reading what it shows
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& shown() const { return shown_; }

  private:
    // False once the terminal is closed.
    bool readSome() {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) return true;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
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
    void SetUp() override {
        state = fs::temp_directory_path() / ("nkalo-tty-" + std::to_string(getpid()));
        fs::remove_all(state);
        fs::create_directories(state);
    }
    void TearDown() override { fs::remove_all(state); }
    fs::path state;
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
    std::ifstream in(state / "pokoran" / "history");
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("1+2"), std::string::npos);

    // A new session starts with the old lines.
    Terminal t(state);
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("\x1b[A\r");
    ASSERT_TRUE(t.next("1+2 =  3")) << t.shown();
    ASSERT_TRUE(t.next("nkalo> "));
    t.type("exit\r");
    EXPECT_EQ(t.exitStatus(), 0);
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

// Read from a pipe, the answer is not echoed: the prompt's line is ended for it,
// so what follows starts on a line of its own.
TEST(InputBoxOffTerminal, EndsItsPromptLine) {
    const auto r = nk::test::nkalo({}, {.input = "[INPUTBOX/a/b/c]x\nhello\n[FOO]\n"});
    EXPECT_EQ(r.out, "hellox\n");
    // The report of the next line starts a line of its own.
    EXPECT_EQ(r.err.rfind("[b] a (c): \n    [", 0), 0u) << r.err;
}

}  // namespace
