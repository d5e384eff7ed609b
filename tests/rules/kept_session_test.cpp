// The calculator's answers, selection and input history written as one text for
// the browser's storage and read back: every character as it was, a text that
// is not one read as nothing, and what comes back kept within the limits.
#include "rules/kept_session.h"

#include <gtest/gtest.h>

namespace nk::ui {
namespace {

KeptSession sample() {
    KeptSession k;
    // Line breaks, a NUL, a lone surrogate, the format's own marks, an empty entry.
    k.answers.entries = {u"1+2 =  3", Text(u"a\r\nb\0c", 6) + char16_t(0xD800), u"T3:xyz", u""};
    k.answers.selected = 1;
    k.history = {u"1+2", u"S1:", u"ｱｲｳ"};
    return k;
}

void expectSame(const KeptSession& a, const KeptSession& b) {
    EXPECT_EQ(a.answers.entries, b.answers.entries);
    EXPECT_EQ(a.answers.selected, b.answers.selected);
    EXPECT_EQ(a.history, b.history);
}

TEST(KeptSession, ComesBackAsItWasWritten) {
    const KeptSession k = sample();
    const auto back = readKept(writeKept(k));
    ASSERT_TRUE(back);
    expectSame(*back, k);
    // Nothing selected, nothing kept.
    const auto empty = readKept(writeKept({}));
    ASSERT_TRUE(empty);
    expectSame(*empty, {});
}

TEST(KeptSession, ATextItDidNotWriteIsNothing) {
    const Text good = writeKept(sample());
    struct Row {
        Text text;
        const char* why;
    };
    const Row rows[] = {
        {u"", "empty"},
        {u"pokoran-kept 2\nA0:S0:H0:", "another version"},
        {good.substr(0, good.size() - 1), "cut short"},
        {good + u"x", "something after it"},
        {u"pokoran-kept 1\nA1:S0:H0:", "an entry missing"},
        {u"pokoran-kept 1\nA1:T9:abcS0:H0:", "a length beyond the text"},
        {u"pokoran-kept 1\nA0:S1:H0:", "a selection of no entry"},
        {u"pokoran-kept 1\nA999999999999:", "a count the text cannot hold"},
        {u"pokoran-kept 1\nA:S0:H0:", "a count without digits"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_FALSE(readKept(row.text));
    }
}

// What the page had open: the window's own answers, or while the graph window
// is up the answers it left for the next calculator window.
TEST(KeptSession, TakesTheAnswersWhereTheyAre) {
    CalculatorSession s;
    s.history.record(u"2^8");
    const std::deque<Text> shown = {u"2^8 =  256"};
    KeptSession k = keptSession(shown, 0, s);
    EXPECT_EQ(k.answers.entries, std::vector<Text>{u"2^8 =  256"});
    EXPECT_EQ(k.answers.selected, 0u);
    EXPECT_EQ(k.history, std::vector<Text>{u"2^8"});
    s.keep({{u"a", u"b"}, 1});
    k = keptSession({}, std::nullopt, s);
    EXPECT_EQ(k.answers.entries, (std::vector<Text>{u"a", u"b"}));
    EXPECT_EQ(k.answers.selected, 1u);
}

TEST(KeptSession, RestoredWithinTheLimits) {
    KeptSession k;
    for (std::size_t i = 0; i < kMaxAnswers + 5; ++i)
        k.answers.entries.push_back(Text(1, u'a') + char16_t(u'0' + i % 10));
    k.answers.selected = kMaxAnswers + 4;  // the newest
    k.history = {u"1", u"1", u"2"};        // a repeat of the newest is not kept twice
    CalculatorSession s;
    restoreKept(k, s);
    EXPECT_TRUE(s.holding());
    const KeptAnswers got = s.take();
    ASSERT_EQ(got.entries.size(), kMaxAnswers);
    EXPECT_EQ(got.entries.front(), k.answers.entries[5]);
    EXPECT_EQ(got.selected, kMaxAnswers - 1);
    EXPECT_EQ(s.history.entries(), (std::vector<Text>{u"1", u"2"}));
    // A selection among the entries dropped is no selection.
    k.answers.selected = 2;
    CalculatorSession t;
    restoreKept(k, t);
    EXPECT_FALSE(t.take().selected);
}

}  // namespace
}  // namespace nk::ui
