/*
 * Checks the commands that reach outside the engine, for messages, input, printing and the clock,
 * and those that give or check the language version. Each test runs command text through the
 * EngineTest fixture, whose platform object supplies prepared answers, date and time and records
 * the messages, prompts and printed lines it receives. A test can therefore compare both the text
 * that a command leaves in the result and what the platform was asked to do. Answers and clock
 * values must be set before the run, because the commands use them while it is going on.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

struct MsgRow {
    const char16_t* input;
    const char16_t* text;
    const char16_t* caption;
    RowAt at{};
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const MsgRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class Msg : public EngineTest, public ::testing::WithParamInterface<MsgRow> {};

TEST_P(Msg, ShowsTextWithCaptionAndGivesEmptyText) {
    const MsgRow& row = GetParam();
    NK_TRACE_ROW(row);
    // The brackets around the command show that it leaves nothing behind and that the text on both
    // sides survives.
    const RunResult o = run(Text(u"<") + row.input + u">");
    EXPECT_TRUE(o.errors.empty()) << toUtf8(o.report);
    EXPECT_EQ(toUtf8(o.text), "<>");
    // Ends the test when the count is wrong, since the next lines index the first message.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(toUtf8(platform.messages[0].text), toUtf8(row.text));
    EXPECT_EQ(toUtf8(platform.messages[0].caption), toUtf8(row.caption));
}

// Blanks in the text and the caption are kept. Only a missing caption falls back to SOFTNAME; a
// caption of one blank counts as given. A message without text is still shown.
const MsgRow kMsgRows[] = {
    MsgRow{u"[MSG/hello]", u"hello", u"ぽこらんvev"},
    MsgRow{u"[MSG/hello/Title]", u"hello", u"Title"},
    MsgRow{u"[msgbox/ a b /x]", u" a b ", u"x"},
    MsgRow{u"[メッセージ/こんにちは]", u"こんにちは", u"ぽこらんvev"},
    MsgRow{u"[MSG]", u"", u"ぽこらんvev"},
    MsgRow{u"[MSG/a[ENT]b]", u"a\r\nb", u"ぽこらんvev"},
    // the caption follows the current SOFTNAME, not the build's title
    MsgRow{u"[SET/NKALO/SOFTNAME/My calc][MSG/hi]", u"hi", u"My calc"},
    MsgRow{u"[SET/NKALO/SOFTNAME/My calc][MSG/hi/ ]", u"hi", u" "},
};
INSTANTIATE_TEST_SUITE_P(Rows, Msg, ::testing::ValuesIn(kMsgRows));

struct InputRow {
    const char* name;
    const char16_t* input;
    // An empty text is a different answer from nullopt: the box was accepted with nothing in it.
    // Both lead to the fallback.
    std::optional<Text> answer;  // nullopt: cancelled
    const char16_t* result;
    RowAt at{};
};
void PrintTo(const InputRow& r, std::ostream* os) { *os << r.name; }

class InputBox : public EngineTest, public ::testing::WithParamInterface<InputRow> {};

TEST_P(InputBox, GivesTheEntryOrTheFallback) {
    const InputRow& row = GetParam();
    NK_TRACE_ROW(row);
    platform.answers.push_back(row.answer);
    const RunResult o = run(row.input);
    EXPECT_TRUE(o.errors.empty()) << toUtf8(o.report);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
    ASSERT_EQ(platform.prompts.size(), 1u);
}

// The words are prompt, caption, initial text and fallback, so "q///fb" leaves the middle two
// empty. A single blank is an entry and is returned instead of the fallback.
const InputRow kInputBoxRows[] = {
    InputRow{"Accepted", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"Bob", u"Bob"},
    InputRow{"Typed", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"Al", u"Al"},
    InputRow{"Cleared", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"", u"nobody"},
    InputRow{"Cancelled", u"[INPUTBOX/Name?/Ask/Bob/nobody]", std::nullopt, u"nobody"},
    InputRow{"NoFallback", u"[INPUTBOX/q]", std::nullopt, u""},
    InputRow{"BlankIsText", u"[INPUTBOX/q///fb]", u" ", u" "},
};
// The names become part of the test names, so they must be unique and contain only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Rows, InputBox, ::testing::ValuesIn(kInputBoxRows),
                         [](const auto& p) { return std::string(p.param.name); });

using InputBoxCases = EngineTest;

TEST_F(InputBoxCases, PassesPromptCaptionAndInitialText) {
    // No answer is queued: only what the box was given matters here, not what the command returns.
    run(u"[INPUTBOX/Name?/Ask/Bob/nobody]");
    ASSERT_EQ(platform.prompts.size(), 1u);
    EXPECT_EQ(toUtf8(platform.prompts[0].prompt), "Name?");
    EXPECT_EQ(toUtf8(platform.prompts[0].caption), "Ask");
    EXPECT_EQ(toUtf8(platform.prompts[0].initial), "Bob");
}

using PrintCases = EngineTest;

TEST_F(PrintCases, SendsOneLineAndGivesEmptyText) {
    EXPECT_EQ(toUtf8(run(u"<[PRINT/hello world]>").text), "<>");
    EXPECT_EQ(toUtf8(run(u"<[印刷/ second ]>").text), "<>");
    // Each command makes one entry, with its outer blanks kept, and none of it goes through the
    // message box.
    EXPECT_EQ(platform.printed, (std::vector<Text>{u"hello world", u" second "}));
    EXPECT_TRUE(platform.messages.empty());
}

struct ClockRow {
    const char16_t* input;
    const char16_t* result;
    RowAt at{};
};
void PrintTo(const ClockRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class Clock : public EngineTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(Clock, GivesTheClockOnlyForAnEmptyWord) {
    const ClockRow& row = GetParam();
    NK_TRACE_ROW(row);
    platform.date = u"1998/06/01";
    platform.time = u"12:34:56";
    const RunResult o = run(row.input);
    EXPECT_TRUE(o.errors.empty()) << toUtf8(o.report);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
}

// Blanks after the "/" count as an empty word, but a tab does not, so [TIME/\t] gives no time.
// Blanks around the command name and its case make no difference.
const ClockRow kClockRows[] = {
    ClockRow{u"[TIME]", u"12:34:56"},     ClockRow{u"[時間]", u"12:34:56"},
    ClockRow{u"[TIME/  ]", u"12:34:56"},  ClockRow{u"[TIME/x]", u""},
    ClockRow{u"[TIME/\t]", u""},          ClockRow{u"[ date ]", u"1998/06/01"},
    ClockRow{u"[日にち]", u"1998/06/01"}, ClockRow{u"[DATE/ ]", u"1998/06/01"},
    ClockRow{u"[DATE/x]", u""},           ClockRow{u"[DATE] [TIME]", u"1998/06/01 12:34:56"},
};
INSTANTIATE_TEST_SUITE_P(Rows, Clock, ::testing::ValuesIn(kClockRows));

struct VerRow {
    const char16_t* input;
    const char16_t* result;
    std::vector<int> errors;
    RowAt at{};
};
void PrintTo(const VerRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class Version : public EngineTest, public ::testing::WithParamInterface<VerRow> {};

TEST_P(Version, ChecksAgainstTheLanguageVersion) {
    const VerRow& row = GetParam();
    NK_TRACE_ROW(row);
    const RunResult o = run(row.input);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result));
    EXPECT_EQ(o.errors, row.errors) << toUtf8(o.report);
}

// CHKVER passes when the required number is at most 0.04: 4E-2 is equal and passes, while
// 0.0400001 is just above and raises error 28. A word that is no number, or none at all, raises
// nothing.
const VerRow kVersionRows[] = {
    VerRow{u"[VER]", u"0.04", {}},
    VerRow{u"[ver/ignored]", u"0.04", {}},
    VerRow{u"[GET/NKALO/VER]=[VER]", u"0.04=0.04", {}},
    VerRow{u"a[CHKVER/.02]b", u"ab", {}},
    VerRow{u"[CHKVER/0.04]", u"", {}},
    VerRow{u"[CHKVER/4E-2]", u"", {}},
    VerRow{u"[CHKVER]", u"", {}},
    VerRow{u"[CHKVER/abc]", u"", {}},
    VerRow{u"[CHKVER/-1]", u"", {}},
    VerRow{u"[CHKVER/0.05]", u"", {28}},
    VerRow{u"[CHKVER/0.0400001]", u"", {28}},
    VerRow{u"[CHKVER/1]", u"", {28}},
};
INSTANTIATE_TEST_SUITE_P(Rows, Version, ::testing::ValuesIn(kVersionRows));

using VersionCases = EngineTest;

TEST_F(VersionCases, NewerRequirementStopsTheRunAndQuotesTheWordAsSplit) {
    // The blanks around 0.05 must reappear in the report, which quotes the word as it was split
    // and not the number read from it. The MSG after it must never reach the platform.
    const RunResult o = run(u"[CHKVER/ 0.05 ][MSG/never]");
    EXPECT_EQ(o.errors, std::vector<int>{28});
    EXPECT_NE(o.report.find(
                  u"エラー番号 28：nKalo.strNkaloCommand[CHKVER]     ;最新のNKALOをお使いください"
                  u"(このプログラムで指定されているﾊﾞｰｼﾞｮﾝは、 0.05 以上です)"),
              Text::npos)
        << toUtf8(o.report);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace nk::test
