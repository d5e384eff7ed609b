/*
 * Checks the text scanning under the engine: cutting a text at a matching bracket, splitting a
 * command into words, replacing, and searching. strGetData and strGetCommand run on the fixture's
 * engine, whose error state outlasts a call and changes what the next one does, so the row loops
 * over strGetData reset it first. strReplace, findText and findChar are free functions tested
 * without an engine. The searches are compared with the standard string view on random texts
 * instead of a table.
 */
#include <random>

#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using Scanner = EngineTest;

TEST_F(Scanner, GetDataCutsAtTheMatchingBracket) {
    struct Row {
        const char16_t* text;
        int start;
        char16_t close;
        const char16_t *before, *inside, *after;
        RowAt at{};
    };
    // start counts from 1 and names the opening bracket. In "[A/[B]/C]" the first "]" belongs to
    // the inner pair, so the cut moves on to the next one; a surplus "]" as in "[A]]" stays in
    // After.
    const Row rows[] = {
        Row{u"x[A]y", 2, u']', u"x", u"A", u"y"},
        Row{u"[A/[B]/C]", 1, u']', u"", u"A/[B]/C", u""},
        Row{u"[A[B][C]]", 1, u']', u"", u"A[B][C]", u""},
        Row{u"[A]]", 1, u']', u"", u"A", u"]"},
        Row{u"(1+(2*3))-4", 1, u')', u"", u"1+(2*3)", u"-4"},
        Row{u"a(b)", 2, u')', u"a", u"b", u""},
        Row{u"[]", 1, u']', u"", u"", u""},
        // The character at start is skipped unseen: it is taken for the opening bracket.
        Row{u"xA]", 1, u']', u"", u"A", u""},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        DataParts parts;
        engine.clearErrMsg();
        engine.strGetData(r.text, r.start, r.close, parts);
        EXPECT_EQ(engine.errMsg(), u"") << toUtf8(r.text);
        EXPECT_EQ(parts.Before, r.before) << toUtf8(r.text);
        EXPECT_EQ(parts.Inside, r.inside) << toUtf8(r.text);
        EXPECT_EQ(parts.After, r.after) << toUtf8(r.text);
    }
}

TEST_F(Scanner, GetDataFailuresRaiseInOrderAndKeepParts) {
    struct Row {
        const char16_t* text;
        int start;
        char16_t close;
        std::vector<int> errors;
        RowAt at{};
    };
    // Two numbers in a row mean that the call raises a second error after the first. In a text of
    // length 3, start 0 gives 3 and then 25, while start 4, just past the end, gives 3 alone.
    const Row rows[] = {
        Row{u"[A", 1, u']', {7}},      Row{u"ab[", 3, u']', {7, 1}},   Row{u"[A/[B]", 1, u']', {7}},
        Row{u"[A]", 0, u']', {3, 25}}, Row{u"[A]", -4, u']', {3, 25}}, Row{u"[A]", 4, u']', {3}},
        Row{u"[A]", 1, u'}', {6}},     Row{u"[A]", 1, 0, {6, 2}},      Row{u"", 1, u']', {3}},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        // Filled beforehand so that the joined "bia" below reveals a part overwritten by a failing
        // call.
        DataParts parts{u"b", u"i", u"a"};
        engine.run(u"");  // a fresh error state
        engine.strGetData(r.text, r.start, r.close, parts);
        EXPECT_EQ(engine.errorNumbers(), r.errors) << toUtf8(r.text) << " @" << r.start;
        EXPECT_EQ(parts.Before + parts.Inside + parts.After, u"bia") << toUtf8(r.text);
    }
}

TEST_F(Scanner, GetDataWithAPendingErrorStopsTheNestingWalk) {
    engine.strNkaloErr(38, u"");
    DataParts parts;
    engine.strGetData(u"[A[B]]", 1, u']', parts);  // needs the walk: nothing extracted
    EXPECT_EQ(parts.Inside, u"");
    engine.strGetData(u"[A]x", 1, u']', parts);  // direct match: extracted
    EXPECT_EQ(parts.Inside, u"A");
    EXPECT_EQ(parts.After, u"x");
    // The stopped walk adds no error of its own, so the earlier failure remains the one reported.
    EXPECT_EQ(engine.errorNumbers(), std::vector<int>{38});
}

TEST_F(Scanner, GetDataDoesNothingOnceEnded) {
    engine.end();
    DataParts parts;
    // Start 0, a missing close and an unsupported closing character would each raise an error on a
    // running engine; silence shows that the ended state is checked first.
    engine.strGetData(u"[A", 0, u'?', parts);
    EXPECT_EQ(engine.errMsg(), u"");
}

TEST_F(Scanner, GetCommandSplitsWords) {
    struct Row {
        const char16_t* inside;
        std::vector<Text> words;  // word 0 first
        RowAt at{};
    };
    // CAL, whatever its case and outer blanks, keeps everything after the first slash as one word,
    // so "1/2" survives as a division. Other commands fill words 0 to 10, and a twelfth piece is
    // dropped. Line breaks turn into a blank in word 0 and stay as they are in later words.
    const Row rows[] = {
        Row{u"A//B", {u"A", u"", u"B"}},
        Row{u"A/B/", {u"A", u"B", u""}},
        Row{u"A", {u"A"}},
        Row{u"", {u""}},
        Row{u"/x", {u"", u"x"}},
        Row{u"cal/1/2", {u"cal", u"1/2"}},
        Row{u" CAL /3", {u" CAL ", u"3"}},
        Row{u"CAL", {u"CAL"}},
        Row{u"CAL/", {u"CAL", u""}},
        Row{u"CALX/1/2", {u"CALX", u"1", u"2"}},
        Row{u"A/1/2/3/4/5/6/7/8/9/10/11",
            {u"A", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
        Row{u"\r\nMSG/hi", {u" MSG", u"hi"}},
        Row{u"A\r\nB/x\r\ny", {u"A B", u"x\r\ny"}},
        Row{u"A/ b /C", {u"A", u" b ", u"C"}},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        CommandWords w;
        // A leftover from an earlier command must be cleared even when the new one has fewer
        // words.
        w[5] = u"stale";
        engine.strGetCommand(r.inside, w);
        for (std::size_t k = 0; k < 12; ++k) {
            const Text want = k < r.words.size() ? r.words[k] : Text();
            EXPECT_EQ(w[k], want) << toUtf8(r.inside) << " word " << k;
        }
    }
}

TEST_F(Scanner, GetCommandRunsNestedCommandsFirst) {
    CommandWords w;
    engine.strGetCommand(u"FOO/[COM/note]x/[ENT]", w);
    EXPECT_EQ(w[0], u"FOO");
    EXPECT_EQ(w[1], u"x");
    EXPECT_EQ(w[2], u"\r\n");
    // A failing nested scan leaves every word empty.
    engine.strGetCommand(u"FOO/[BAR]", w);
    // w still held FOO and x from the call before, so empty words here prove that they were
    // cleared.
    EXPECT_EQ(w[0], u"");
    EXPECT_EQ(w[1], u"");
    EXPECT_EQ(engine.errorNumbers(), std::vector<int>{5});
}

TEST(StrReplace, RestartRuleAndBounds) {
    struct Row {
        const char16_t* text;
        int start, last;
        const char16_t *search, *repl, *out;
        RowAt at{};
    };
    // After a replacement, a match may reach across its edge into the neighbouring text, but one
    // lying wholly inside it is not taken again. So "aaaa" with "aa" to "a" shrinks to "aaa", "aa"
    // and "a", while "a" to "aa" is applied once per "a". The edge counts on the left too: "abab"
    // with "ab" to "ba" passes through "baab" and "baba" to "bbaa". Bounds count from 1, and a
    // last of 0 means the end.
    const Row rows[] = {
        Row{u"a[(]b[(]c", 0, 0, u"[(]", u"[", u"a[b[c"},
        Row{u"aaaa", 0, 0, u"aa", u"a", u"a"},
        Row{u"[(](]", 0, 0, u"[(]", u"[", u"["},
        Row{u"X+X*2", 0, 0, u"X", u"3", u"3+3*2"},
        Row{u"abcabc", 2, 0, u"a", u"-", u"abc-bc"},
        Row{u"abcabc", 0, 3, u"c", u"-", u"ab-abc"},
        Row{u"abcabc", 0, 2, u"bc", u"-", u"a-abc"},  // begins at 2, ends after last: counts
        Row{u"abc", 4, 0, u"a", u"-", u"abc"},
        Row{u"abc", 0, 0, u"", u"-", u"abc"},      // empty search replaces nothing
        Row{u"aXa", 0, 0, u"a", u"aa", u"aaXaa"},  // replacement holds the search: once each
        Row{u"abab", 0, 0, u"ab", u"abab", u"abababab"},
        Row{u"abc", -5, 0, u"b", u"-", u"a-c"},  // negative start: from the first character
        Row{u"bcb", 0, -3, u"b", u"-", u"-cb"},  // negative last: the first position
        Row{u"ab", 0, 0, u"ab", u"", u""},
        Row{u"aabb", 0, 0, u"ab", u"", u""},      // the join of the neighbours is found again
        Row{u"aabb", 0, 0, u"ab", u"-", u"a-b"},  // a replacement keeps them apart
        Row{u"GGEE", 0, 0, u"GE", u"(9)", u"G(9)E"},
        Row{u"abab", 0, 2, u"ab", u"-", u"-ab"},  // the second begins after last
        Row{u"xaabbx", 2, 0, u"ab", u"", u"xx"},
        Row{u"abab", 0, 0, u"ab", u"ba", u"bbaa"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        // strReplace writes its bounds back through references, so the constant row needs copies.
        int start = r.start, last = r.last;
        EXPECT_EQ(strReplace(r.text, start, last, r.search, r.repl), r.out)
            << toUtf8(r.text) << " " << toUtf8(r.search) << "->" << toUtf8(r.repl);
    }
}

TEST(StrReplace, WritesDefaultsBack) {
    int start = 0, last = 0;
    strReplace(u"hello", start, last, u"zz", u"y");
    EXPECT_EQ(start, 1);
    EXPECT_EQ(last, 5);
}

TEST(StrReplace, RunawayGrowthEnds) {
    // "ab" -> "baa" doubles the text for every "b" that follows: it must stop, not
    // eat all memory.
    const Text text = u"a" + Text(60, u'b');
    int start = 0, last = 0;
    const Text out = strReplace(text, start, last, u"ab", u"baa");
    EXPECT_GT(out.size(), text.size());
    // Unbounded, 60 doublings would leave 2^60 letters. A replacement here adds one character, so
    // stopping just past 2^20 stays well below this limit.
    EXPECT_LE(out.size(), std::size_t{1} << 21);
}

TEST(StrReplace, GrowthStopsAtTheFirstReplacementPastTheBound) {
    // 2000 + 998 k first exceeds 2^20 at k = 1049; the rest is kept unreplaced.
    const Text text(2000, u'X');
    int start = 0, last = 0;
    const Text out = strReplace(text, start, last, u"X", Text(999, u'y'));
    EXPECT_EQ(out.size(), 1048902u);
    EXPECT_EQ(out.find(u'X'), 1049u * 999);
    // The written-back last follows the growth: it began as the old length, 2000, and ends as the
    // new one.
    EXPECT_EQ(last, 1048902);
}

}  // namespace
}  // namespace nk::test

namespace nk::test {
namespace {

// The byte search, and the loop of findChar on short texts, must find what the
// plain search finds, also where a character's high byte equals the first
// character's low byte (U+6100 holds 0x61, 'a').
TEST(FindText, AgreesWithThePlainSearch) {
    // In little-endian memory two U+6100 in a row are the bytes 00 61 00 61, which contain 'a' (61
    // 00) at an odd offset. Such a hit straddles two characters and must be rejected. U+5EA6 and
    // U+A65E are byte swaps of one another and set the same trap.
    const char16_t alphabet[] = {u'a', u'b', u'P', 0x6100, 0x0161, 0x5EA6, 0xA65E};
    // A fixed seed, with plain remainders in place of library distributions, repeats the same
    // texts on every run and platform.
    std::mt19937 rng(11);
    auto pick = [&](std::size_t n) {
        Text t;
        for (std::size_t k = 0; k < n; ++k) t += alphabet[rng() % std::size(alphabet)];
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const Text hay = pick(rng() % 200), needle = pick(rng() % 4);
        // Reaches up to two places past the end, so starts beyond the text are compared too;
        // needles may be empty, which matches even at the very end.
        const std::size_t from = rng() % (hay.size() + 3);
        ASSERT_EQ(findText(hay, needle, from), TextView(hay).find(needle, from))
            << toUtf8(hay) << " / " << toUtf8(needle) << " from " << from;
        if (needle.size() == 1) {
            ASSERT_EQ(findChar(hay, needle[0], from), TextView(hay).find(needle[0], from))
                << toUtf8(hay) << " / " << toUtf8(needle) << " from " << from;
        }
    }
}

}  // namespace
}  // namespace nk::test
