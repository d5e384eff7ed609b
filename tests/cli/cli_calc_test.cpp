// nkalo -c: the calculator window's rules on a console, with the report on
// standard error (the interactive calculator: cli_interactive_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

TEST(CliCalc, PrintsTheEntryTheWindowWouldAppend) {
    struct Row {
        std::vector<std::string> args;
        std::string out;
        std::string error;  // the number mark of the report, empty when none
        int status;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{{"-c", "1+2"}, "1+2 =  3\n", "", 0},
        Row{{"-c", "1/0"}, "1/0= <計算できません>\n", "エラー番号 19：", 1},
        Row{{"-c", ""}, "\n", "", 0},
        Row{{"-c", "[COM]7"}, "[CAL/[COM]7] =  7\n", "", 0},
        Row{{"-c", "[FOO]"}, "[FOO]= <計算できません>\n", "エラー番号 5：", 1},
        Row{{"-c", "EXIT"}, "EXIT= <計算できません>\n", "エラー番号 38：", 1},
        // "exit" ends at once; what ran before still sets the status.
        Row{{"-c", "exit", "-c", "7"}, "", "", 0},
        Row{{"-c", "7", "-c", "exit", "-c", "8"}, "7 =  7\n", "", 0},
        Row{{"-c", "[FOO]", "-c", "exit", "-c", "8"},
            "[FOO]= <計算できません>\n",
            "エラー番号 5：",
            1},
        // -e and -c mix in order on one engine.
        Row{{"-e", "[SET/USR/1/4]", "-c", "[GET/USR/1]", "-e", "[GET/USR/1]"},
            "\n[CAL/[GET/USR/1]] =  4\n4\n",
            "",
            0},
        // The calculator is loaded before the first run, so -e can still set its format.
        Row{{"-e", "[SET/NKALO/CalFormat/ ]", "-c", "1+2"}, "\n1+2 = 3\n", "", 0},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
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

}  // namespace
}  // namespace nk::test
