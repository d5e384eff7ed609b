/*
 * Feeds short bracketed commands through the fixture's run helper and checks how the engine splits
 * a command into words, matches the first word to a command and shows or reports the words it got.
 * Outcomes are read from the returned text, the error numbers and the report, and for DBG1 also
 * from the messages the platform object records. Within one test the runs share one engine.
 */
#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using Dispatcher = EngineTest;

TEST_F(Dispatcher, UnknownWordsReportTheWordAsSplit) {
    struct Row {
        const char16_t* text;
        const char16_t* argument;
        RowAt at{};
    };
    const Row rows[] = {
        Row{u"[xyz/1]", u"(xyz)"},
        Row{u"[ xyz ]", u"( xyz )"},
        Row{u"[計算/1]", u"(計算)"},  // the alias needs its suffix
        Row{u"[\r\nFOO]", u"( FOO)"},
        Row{u"[ＣＯＭ]", u"(ＣＯＭ)"},  // full-width letters are not command names
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        const auto res = run(r.text);
        EXPECT_EQ(res.errors, std::vector<int>{5}) << toUtf8(r.text);
        EXPECT_NE(res.report.find(r.argument), Text::npos) << toUtf8(r.text);
    }
}

TEST_F(Dispatcher, WordsAreTrimmedAndCaseFolded) {
    EXPECT_EQ(run(u"[ get /nkalo/ tax ]").text, u" 5");
    EXPECT_EQ(run(u"[取得/NKALO/TAX]").text, u" 5");
    // The value written under upper-case USR is read back under lower-case usr, so both spellings
    // reach the same variable.
    EXPECT_EQ(run(u"[設定/USR/0/v][get/usr/0]").text, u"v");
    EXPECT_EQ(run(u"[\r\nENT]").text, u"\r\n");
    EXPECT_EQ(run(u"[\tCOM]").errors, std::vector<int>{5});  // a tab is no blank
}

TEST_F(Dispatcher, Dbg1ListsElevenWordsAndShowsThem) {
    const auto r = run(u"[DBG1/a/b]");
    // Slots 0 to 10 are listed even when empty. The words "a" and "b" take 0 and 1, so the command
    // word itself is not counted.
    const Text listing = u"\r\n0:a\r\n1:b\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n8:\r\n9:\r\n10:";
    EXPECT_EQ(r.text, listing);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, listing);
    EXPECT_EQ(platform.messages[0].caption, u"ぽこらんvev");
    EXPECT_EQ(run(u"[DBG1]").text,
              u"\r\n0:\r\n1:\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n8:\r\n9:\r\n10:");
}

TEST_F(Dispatcher, CommandsSeeTheirOwnWordsOnly) {
    // The SET before must not leave its words behind for the DBG1 after it.
    EXPECT_EQ(run(u"[SET/USR/1/5][DBG1]").text,
              u"\r\n0:\r\n1:\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n8:\r\n9:\r\n10:");
}

}  // namespace
}  // namespace nk::test
