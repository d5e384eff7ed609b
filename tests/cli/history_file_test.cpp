// The history file in-process: its lines, its bound, what stays out of it.
#include "cli/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

namespace nkalo {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and a path in a subfolder that the fixture does not create. dir
// must stay declared before file, whose initialiser uses it.
class History : public ::testing::Test {
  protected:
    std::string saved() const { return nk::test::fileBytes(file); }
    nk::test::TempFolder dir;
    fs::path file = dir / "pokoran" / "history";
    std::ostringstream warnings;
};

TEST_F(History, KeepsTheNewestLinesOnly) {
    HistoryFile h(file, warnings);
    // Adds 0 to kLines + 4, five lines too many, so 0 to 4 drop out and "5" comes first. A second
    // HistoryFile does the loading, so the lines come from the disk.
    for (std::size_t i = 0; i < HistoryFile::kLines + 5; ++i) h.add(std::to_string(i));
    const std::vector<std::string> lines = HistoryFile(file, warnings).load();
    ASSERT_EQ(lines.size(), HistoryFile::kLines);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(HistoryFile::kLines + 4));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(History, ARepeatedLineAndAVeryLongOneStayOut) {
    HistoryFile h(file, warnings);
    h.add("1+2");
    h.add("1+2");
    // One byte over the bound, the shortest line that is refused for its length.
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

}  // namespace
}  // namespace nkalo
