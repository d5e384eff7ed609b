// Long texts as the windows show them: a start, an end, and a mark that says how
// much is left out between them.
#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/repeat.h"
#include "tests/support/row.h"

namespace nk {
namespace {

using test::repeat;

TEST(ShownText, ALongLineKeepsItsStartAndEnd) {
    struct Row {
        Text line;
        std::size_t columns;
        Text shown;
        test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"1+2 =  3", 40, u"1+2 =  3"},
        Row{repeat(u"a", 40), 40, repeat(u"a", 40)},  // just fits
        // 60 columns: 24 for the mark, 18 each for the start and the end.
        Row{repeat(u"a", 1000) + u" = 3", 60,
            repeat(u"a", 18) + u"…（968文字省略）…" + repeat(u"a", 14) + u" = 3"},
        // Wide characters take two columns; the count is of characters.
        Row{repeat(u"あ", 1'000'000), 60,
            repeat(u"あ", 9) + u"…（999,982文字省略）…" + repeat(u"あ", 9)},
        // A character outside the basic plane is one character, never split.
        Row{repeat(u"\U0001F600", 100), 30, u"\U0001F600…（98文字省略）…\U0001F600"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(shortenLine(row.line, row.columns), row.shown);
    }
}

// Shown in a window that wraps its lines, a mark comes out whole on one row: its
// characters joined by U+2060, a row free to break before and after it (U+200B).
TEST(ShownText, AMarkInAWrappedTextStaysWhole) {
    const auto joined = [](const Text& mark) {
        Text out = u"\u200B";
        for (std::size_t i = 0; i < mark.size(); ++i) {
            if (i > 0) out += u'\u2060';
            out += mark[i];
        }
        return out + u'\u200B';
    };
    EXPECT_EQ(shortenLine(repeat(u"a", 1000) + u" = 3", 60, Rows::Wrapped),
              repeat(u"a", 18) + joined(u"…（968文字省略）…") + repeat(u"a", 14) + u" = 3");
    EXPECT_EQ(shortenToScreen(u"1\r\n2\r\n3\r\n4\r\n5\r\n6", 4, 40, Rows::Wrapped),
              u"1\r\n2\r\n" + joined(u"…（3行省略）…") + u"\r\n6");
    // What fits is left as it is.
    EXPECT_EQ(shortenLine(u"1+2 =  3", 40, Rows::Wrapped), u"1+2 =  3");
}

// A label that wraps its text: a report that fits its rows is shown whole, a
// longer one as much of it as the rows hold.
TEST(ShownText, AWrappedAreaShowsWhatItsRowsHold) {
    // The rows a text takes wrapped at `perRow` columns, as a toolkit would lay it out.
    const auto rowsOf = [](const Text& t, int perRow) {
        int rows = 0, columns = 0;
        const auto endRow = [&] { rows += std::max(1, (columns + perRow - 1) / perRow); };
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == u'\r') continue;
            if (t[i] == u'\n') {
                endRow();
                columns = 0;
            } else if (t[i] != u'\u2060' && t[i] != u'\u200B') {
                columns += t[i] >= u'\u3000' ? 2 : 1;
            }
        }
        endRow();
        return rows;
    };
    struct Row {
        Text report;
        int rows, perRow;
        bool whole;
        test::RowAt at{};
    };
    const Row rows[] = {
        Row{repeat(u"a", 120), 4, 40, true},  // one line over three rows
        Row{repeat(u"b", 100) + u"\r\n" + repeat(u"c", 100) + u"\r\n" + repeat(u"d", 100), 10, 40,
            true},
        Row{repeat(u"あ", 50) + u"\r\n" + repeat(u"い", 50), 6, 40, true},
        Row{repeat(u"a", 10'000), 5, 40, false},
        Row{repeat(u"line\r\n", 30), 8, 40, false},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        const Text shown = shortenToArea(row.report, row.rows, row.perRow, [&](const Text& t) {
            return rowsOf(t, row.perRow) <= row.rows;
        });
        EXPECT_LE(rowsOf(shown, row.perRow), row.rows);
        if (row.whole) {
            EXPECT_EQ(shown, row.report);
        } else {
            Text plain = shown;  // without the mark's joiners
            std::erase_if(plain, [](char16_t c) { return c == u'\u2060' || c == u'\u200B'; });
            EXPECT_NE(plain.find(u"省略"), Text::npos);
            // Shortened no more than the rows ask.
            EXPECT_GE(rowsOf(shown, row.perRow), row.rows - 1);
        }
    }
}

TEST(ShownText, AScreenfulOfLines) {
    struct Row {
        Text text;
        int lines, columns;
        Text shown;
        test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"a\r\nb\r\nc", 3, 40, u"a\r\nb\r\nc"},
        Row{u"a\nb\rc", 3, 40, u"a\r\nb\r\nc"},  // every line end shown as one
        Row{u"1\r\n2\r\n3\r\n4\r\n5\r\n6", 4, 40, u"1\r\n2\r\n…（3行省略）…\r\n6"},
        Row{u"x\r\n" + repeat(u"y", 1000), 3, 40,
            u"x\r\n" + repeat(u"y", 8) + u"…（984文字省略）…" + repeat(u"y", 8)},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(shortenToScreen(row.text, row.lines, row.columns), row.shown);
    }
    // A million lines: as many are shown as were asked for.
    const Text many = repeat(u"line\r\n", 1'000'000);
    const Text shown = shortenToScreen(many, 40, 80);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), u'\n'), 39);
    EXPECT_NE(shown.find(u"…（999,962行省略）…"), Text::npos);
}

}  // namespace
}  // namespace nk
