// The program pokoran itself, started as a user starts it.
#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/row.h"

namespace nk::ui {
namespace {

// Over SSH or with DISPLAY pointing nowhere: one line saying so, and status 1
// (not Qt's advice to reinstall, then an abort).
TEST(Program, WithoutADisplaySaysSoAndEnds) {
    struct Row {
        std::vector<std::string> env;
        std::string err;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{{"DISPLAY=:59999"},
            "pokoran: cannot open the display :59999: could not connect to display :59999\n"},
        Row{{"DISPLAY"},
            "pokoran: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        std::vector<std::string> env{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
        env.insert(env.end(), row.env.begin(), row.env.end());
        const test::ProcessResult r = test::runProcess({POKORAN_EXE}, "", env);
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace nk::ui
