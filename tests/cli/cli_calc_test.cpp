// nkalo -c and the interactive calculator: the calculator window's rules on a
// console, with the report on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace nk::test {
namespace {

ProcessResult nkalo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{NKALO_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

// nkalo without arguments on a terminal of its own (no echo, no CR added), fed
// `input`; the terminal carries standard output and standard error together.
ProcessResult onTerminal(const std::string& input) {
    ProcessResult r;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return r;
    const std::string slave = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int fd = ::open(slave.c_str(), O_RDWR);
        termios t{};
        ::tcgetattr(fd, &t);
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
        ::tcsetattr(fd, TCSANOW, &t);
        for (int i = 0; i < 3; ++i) ::dup2(fd, i);
        ::close(fd);
        ::close(master);
        ::execl(NKALO_EXE, NKALO_EXE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    [[maybe_unused]] auto w = ::write(master, input.data(), input.size());
    for (;;) {
        pollfd p{master, POLLIN, 0};
        // A guard against a hang only: a working program answers at once.
        if (::poll(&p, 1, 20000) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        const auto got = ::read(master, buf, sizeof buf);
        if (got <= 0) break;  // EIO once the program has closed the terminal
        r.out.append(buf, static_cast<std::size_t>(got));
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CliCalc, PrintsTheEntryTheWindowWouldAppend) {
    struct Row {
        std::vector<std::string> args;
        std::string out;
        std::string error;  // the number mark of the report, empty when none
        int status;
    };
    const Row rows[] = {
        {{"-c", "1+2"}, "1+2 =  3\n", "", 0},
        {{"-c", "1/0"}, "1/0= <計算できません>\n", "エラー番号 19：", 1},
        {{"-c", ""}, "\n", "", 0},
        {{"-c", "[COM]7"}, "[CAL/[COM]7] =  7\n", "", 0},
        {{"-c", "[FOO]"}, "[FOO]= <計算できません>\n", "エラー番号 5：", 1},
        {{"-c", "EXIT"}, "EXIT= <計算できません>\n", "エラー番号 38：", 1},
        // "exit" ends at once; what ran before still sets the status.
        {{"-c", "exit", "-c", "7"}, "", "", 0},
        {{"-c", "7", "-c", "exit", "-c", "8"}, "7 =  7\n", "", 0},
        {{"-c", "[FOO]", "-c", "exit", "-c", "8"},
         "[FOO]= <計算できません>\n",
         "エラー番号 5：",
         1},
        // -e and -c mix in order on one engine.
        {{"-e", "[SET/USR/1/4]", "-c", "[GET/USR/1]", "-e", "[GET/USR/1]"},
         "\n[CAL/[GET/USR/1]] =  4\n4\n",
         "",
         0},
        // The calculator is loaded before the first run, so -e can still set its format.
        {{"-e", "[SET/NKALO/CalFormat/ ]", "-c", "1+2"}, "\n1+2 = 3\n", "", 0},
    };
    for (const Row& row : rows) {
        std::string trace;
        for (const auto& a : row.args) trace += "'" + a + "' ";
        SCOPED_TRACE(trace);
        const ProcessResult r = nkalo(row.args);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.status, row.status);
        if (row.error.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.err.rfind("    [", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(row.error), std::string::npos) << r.err;
        }
    }
}

TEST(CliCalc, MissingInputIsAUsageError) {
    const ProcessResult r = nkalo({"-e", "1", "-c"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

TEST(CliCalc, TerminalWithoutArgumentsIsAnInteractiveCalculator) {
    const ProcessResult r = onTerminal("1+2\n\n[FOO]\nexit\n7\n");
    // Prompts and answers share the terminal; the empty input gives an empty line.
    EXPECT_NE(r.out.find("1+2 =  3\nnkalo> \nnkalo> "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[FOO]= <計算できません>\n"), std::string::npos);
    EXPECT_NE(r.out.find("エラー番号 5："), std::string::npos);
    EXPECT_EQ(r.out.find("7 =  7"), std::string::npos) << "nothing runs after exit";
    EXPECT_EQ(r.status, 0);
}

TEST(CliCalc, EndOfInputEndsTheInteractiveCalculator) {
    const ProcessResult r = onTerminal("7\n\x04");
    EXPECT_NE(r.out.find("7 =  7\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace nk::test
