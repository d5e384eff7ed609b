#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/cmds_support.h"

namespace nk::test {
namespace {

struct MsgRow {
    const char16_t* input;
    const char16_t* text;
    const char16_t* caption;
};
void PrintTo(const MsgRow& r, std::ostream* os) {
    *os << show(r.input);
}

class Msg : public ::testing::TestWithParam<MsgRow> {};

TEST_P(Msg, ShowsTextWithCaptionAndGivesEmptyText) {
    const MsgRow& row = GetParam();
    FakePlatform p;
    Engine e(p);
    const Outcome o = runText(e, Text(u"<") + row.input + u">");
    EXPECT_TRUE(o.errors.empty()) << show(o.report);
    EXPECT_EQ(show(o.result), "<>");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(show(p.messages[0].text), show(row.text));
    EXPECT_EQ(show(p.messages[0].caption), show(row.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Msg,
    ::testing::Values(MsgRow{u"[MSG/hello]", u"hello", u"ぽこらんvev"},
                      MsgRow{u"[MSG/hello/Title]", u"hello", u"Title"},
                      MsgRow{u"[msgbox/ a b /x]", u" a b ", u"x"},
                      MsgRow{u"[メッセージ/こんにちは]", u"こんにちは", u"ぽこらんvev"},
                      MsgRow{u"[MSG]", u"", u"ぽこらんvev"},
                      MsgRow{u"[MSG/a[ENT]b]", u"a\r\nb", u"ぽこらんvev"},
                      // the caption follows the current SOFTNAME, not the build's title
                      MsgRow{u"[SET/NKALO/SOFTNAME/My calc][MSG/hi]", u"hi", u"My calc"},
                      MsgRow{u"[SET/NKALO/SOFTNAME/My calc][MSG/hi/ ]", u"hi", u" "}));

struct InputRow {
    const char* name;
    const char16_t* input;
    std::optional<Text> answer;  // nullopt: cancelled
    const char16_t* result;
};
void PrintTo(const InputRow& r, std::ostream* os) {
    *os << r.name;
}

class InputBox : public ::testing::TestWithParam<InputRow> {};

TEST_P(InputBox, GivesTheEntryOrTheFallback) {
    const InputRow& row = GetParam();
    FakePlatform p;
    Engine e(p);
    p.answers.push_back(row.answer);
    const Outcome o = runText(e, row.input);
    EXPECT_TRUE(o.errors.empty()) << show(o.report);
    EXPECT_EQ(show(o.result), show(row.result));
    ASSERT_EQ(p.prompts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InputBox,
    ::testing::Values(InputRow{"Accepted", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"Bob", u"Bob"},
                      InputRow{"Typed", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"Al", u"Al"},
                      InputRow{"Cleared", u"[INPUTBOX/Name?/Ask/Bob/nobody]", u"", u"nobody"},
                      InputRow{"Cancelled", u"[INPUTBOX/Name?/Ask/Bob/nobody]", std::nullopt,
                               u"nobody"},
                      InputRow{"NoFallback", u"[INPUTBOX/q]", std::nullopt, u""},
                      InputRow{"BlankIsText", u"[INPUTBOX/q///fb]", u" ", u" "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputBox, PassesPromptCaptionAndInitialText) {
    FakePlatform p;
    Engine e(p);
    runText(e, u"[INPUTBOX/Name?/Ask/Bob/nobody]");
    ASSERT_EQ(p.prompts.size(), 1u);
    EXPECT_EQ(show(p.prompts[0].prompt), "Name?");
    EXPECT_EQ(show(p.prompts[0].caption), "Ask");
    EXPECT_EQ(show(p.prompts[0].initial), "Bob");
}

TEST(Print, SendsOneLineAndGivesEmptyText) {
    for (const char16_t* input : {u"<[PRINT/hello world]>", u"<[印刷/hello world]>"}) {
        FakePlatform p;
        Engine e(p);
        const Outcome o = runText(e, input);
        EXPECT_EQ(show(o.result), "<>");
        EXPECT_EQ(p.printed, std::vector<Text>{u"hello world"});
    }
}

struct ClockRow {
    const char16_t* input;
    const char16_t* result;
};
void PrintTo(const ClockRow& r, std::ostream* os) {
    *os << show(r.input);
}

class Clock : public ::testing::TestWithParam<ClockRow> {};

TEST_P(Clock, GivesTheClockOnlyForAnEmptyWord) {
    const ClockRow& row = GetParam();
    FakePlatform p;
    p.date = u"1998/06/01";
    p.time = u"12:34:56";
    Engine e(p);
    const Outcome o = runText(e, row.input);
    EXPECT_TRUE(o.errors.empty()) << show(o.report);
    EXPECT_EQ(show(o.result), show(row.result));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Clock,
    ::testing::Values(ClockRow{u"[TIME]", u"12:34:56"}, ClockRow{u"[時間]", u"12:34:56"},
                      ClockRow{u"[TIME/  ]", u"12:34:56"}, ClockRow{u"[TIME/x]", u""},
                      ClockRow{u"[TIME/\t]", u""}, ClockRow{u"[ date ]", u"1998/06/01"},
                      ClockRow{u"[日にち]", u"1998/06/01"}, ClockRow{u"[DATE/ ]", u"1998/06/01"},
                      ClockRow{u"[DATE/x]", u""},
                      ClockRow{u"[DATE] [TIME]", u"1998/06/01 12:34:56"}));

struct VerRow {
    const char16_t* input;
    const char16_t* result;
    std::vector<int> errors;
};
void PrintTo(const VerRow& r, std::ostream* os) {
    *os << show(r.input);
}

class Version : public ::testing::TestWithParam<VerRow> {};

TEST_P(Version, ChecksAgainstTheLanguageVersion) {
    const VerRow& row = GetParam();
    FakePlatform p;
    Engine e(p);
    const Outcome o = runText(e, row.input);
    EXPECT_EQ(show(o.result), show(row.result));
    EXPECT_EQ(o.errors, row.errors) << show(o.report);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Version,
    ::testing::Values(VerRow{u"[VER]", u"0.04", {}}, VerRow{u"[ver/ignored]", u"0.04", {}},
                      VerRow{u"[GET/NKALO/VER]=[VER]", u"0.04=0.04", {}},
                      VerRow{u"a[CHKVER/.02]b", u"ab", {}}, VerRow{u"[CHKVER/0.04]", u"", {}},
                      VerRow{u"[CHKVER/4E-2]", u"", {}}, VerRow{u"[CHKVER]", u"", {}},
                      VerRow{u"[CHKVER/abc]", u"", {}}, VerRow{u"[CHKVER/-1]", u"", {}},
                      VerRow{u"[CHKVER/0.05]", u"", {28}}, VerRow{u"[CHKVER/0.0400001]", u"", {28}},
                      VerRow{u"[CHKVER/1]", u"", {28}}));

TEST(Version, NewerRequirementStopsTheRunAndQuotesTheWordAsSplit) {
    FakePlatform p;
    Engine e(p);
    const Outcome o = runText(e, u"[CHKVER/ 0.05 ][MSG/never]");
    EXPECT_EQ(o.errors, std::vector<int>{28});
    EXPECT_NE(o.report.find(
                  u"エラー番号 28：nKalo.strNkaloCommand[CHKVER]     ;最新のNKALOをお使いください"
                  u"(このプログラムで指定されているﾊﾞｰｼﾞｮﾝは、 0.05 以上です)"),
              Text::npos)
        << show(o.report);
    EXPECT_TRUE(p.messages.empty());
}

}  // namespace
}  // namespace nk::test
