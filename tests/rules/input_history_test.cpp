// The input line's history without a window: each row is a walk of Up and Down
// keys and typing over a history, and what the line shows after each step.
#include "rules/input_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row.h"

namespace nk::ui {
namespace {

// A step: 'U' (Up), 'D' (Down), 'E' (the line entered: recorded), 'C' (the line
// cleared, as Escape does) or '=' followed by a text the user turns the line into.
struct Step {
    char key;
    Text typed = {};
};

// Replays the steps as the window does: a key that has nothing to recall leaves
// the line as it is.
std::vector<Text> walk(InputHistory& h, Text line, const std::vector<Step>& steps) {
    std::vector<Text> shown;
    for (const Step& s : steps) {
        std::optional<Text> next;
        switch (s.key) {
            case 'U': next = h.older(line); break;
            case 'D': next = h.newer(line); break;
            case 'E':
                h.record(line);
                next = Text();
                break;
            case 'C':
                h.restart();
                next = Text();
                break;
            default: next = s.typed;
        }
        if (next) line = *next;
        shown.push_back(line);
    }
    return shown;
}

TEST(InputHistory, WalksNewestFirstAndGivesBackTheDraft) {
    struct Row {
        const char* what;
        std::vector<Text> history;
        Text typing;
        std::vector<Step> steps;
        std::vector<Text> shown;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"nothing to recall", {}, u"1+", {{'U'}, {'D'}}, {u"1+", u"1+"}},
        Row{"newest first, the oldest stays",
            {u"1", u"2", u"3"},
            u"",
            {{'U'}, {'U'}, {'U'}, {'U'}},
            {u"3", u"2", u"1", u"1"}},
        Row{"down past the newest gives back what was typed",
            {u"1", u"2"},
            u"SIN(",
            {{'U'}, {'U'}, {'D'}, {'D'}, {'D'}},
            {u"2", u"1", u"2", u"SIN(", u"SIN("}},
        Row{"a recalled text is edited, and the edit is kept while walking",
            {u"1", u"2"},
            u"",
            {{'U'}, {'=', u"2*5"}, {'U'}, {'D'}, {'D'}},
            {u"2", u"2*5", u"1", u"2*5", u""}},
        Row{"entering ends the walk and drops the edits",
            {u"1", u"2"},
            u"",
            {{'U'}, {'=', u"2*5"}, {'E'}, {'U'}, {'U'}, {'U'}},
            {u"2", u"2*5", u"", u"2*5", u"2", u"1"}},
        Row{"an edit undone by hand is no edit",
            {u"7"},
            u"",
            {{'U'}, {'=', u"70"}, {'=', u"7"}, {'D'}, {'U'}},
            {u"7", u"70", u"7", u"", u"7"}},
        Row{"clearing the line starts the walk again",
            {u"1", u"2"},
            u"x",
            {{'U'}, {'U'}, {'C'}, {'U'}, {'D'}},
            {u"2", u"1", u"", u"2", u""}},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.what);
        InputHistory h;
        for (const Text& t : row.history) h.record(t);
        EXPECT_EQ(walk(h, row.typing, row.steps), row.shown);
    }
}

TEST(InputHistory, KeepsEachEntryOnceInARowAndDropsTheOldestPastItsSize) {
    InputHistory h(3);
    for (const char16_t* t : {u"1", u"2", u"2", u"3", u"2"}) h.record(t);
    EXPECT_EQ(h.entries(), (std::vector<Text>{u"2", u"3", u"2"}));
    h.record(u"4");
    EXPECT_EQ(h.entries(), (std::vector<Text>{u"3", u"2", u"4"}));
    EXPECT_EQ(InputHistory().size(), 0u);
    InputHistory full;
    for (std::size_t i = 0; i <= kInputHistoryEntries; ++i)
        full.record(fromUtf8(std::to_string(i)));
    EXPECT_EQ(full.size(), kInputHistoryEntries);
    EXPECT_EQ(full.entries().front(), u"1");

    // Long expressions: the oldest go once they hold more than the bound, the
    // newest stays whatever its length.
    InputHistory bounded(10, 8);
    for (const char16_t* t : {u"aaa", u"bbb", u"ccc"}) bounded.record(t);
    EXPECT_EQ(bounded.entries(), (std::vector<Text>{u"bbb", u"ccc"}));
    bounded.record(u"0123456789");
    EXPECT_EQ(bounded.entries(), std::vector<Text>{u"0123456789"});
    EXPECT_EQ(bounded.older(u""), u"0123456789");
}

}  // namespace
}  // namespace nk::ui
