// The calculator's rules without any window.
#include "rules/calculator.h"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.h"
#include "tests/support/row.h"

namespace nk::ui {
namespace {

struct CalcRow {
    Text input;
    CalcKind kind;
    Text entry;
    Text errorMark;  // "エラー番号 N：" expected in the report, empty on success
    nk::test::RowAt at{};
};

class CalculatorTest : public ::testing::Test {
  protected:
    test::FakePlatform platform;
    Nkalo engine{platform};
    Calculator calc{engine};
};

TEST_F(CalculatorTest, CalculatesLikeTheWindow) {
    const CalcRow rows[] = {
        CalcRow{u"exit", CalcKind::Exit, u"", u""},
        CalcRow{u"", CalcKind::Empty, u"", u""},
        CalcRow{u"7", CalcKind::Answer, u"7 =  7", u""},
        CalcRow{u"1+2", CalcKind::Answer, u"1+2 =  3", u""},
        CalcRow{u"1/3", CalcKind::Answer, u"1/3 =  .333333333333333", u""},
        CalcRow{u"[COM/note]7", CalcKind::Answer, u"[CAL/[COM/note]7] =  7", u""},
        CalcRow{u"[SET/USR/1/4][GET/USR/1]", CalcKind::Answer,
                u"[CAL/[SET/USR/1/4][GET/USR/1]] =  4", u""},
        CalcRow{u"1/0", CalcKind::Failed, u"1/0= <計算できません>", u"エラー番号 19："},
        CalcRow{u"[FOO]", CalcKind::Failed, u"[FOO]= <計算できません>", u"エラー番号 5："},
        CalcRow{u"[CAL/1", CalcKind::Failed, u"[CAL/1= <計算できません>", u"エラー番号 7："},
        // Only the lower-case word ends the program.
        CalcRow{u"EXIT", CalcKind::Failed, u"EXIT= <計算できません>", u"エラー番号 38："},
        CalcRow{u" exit", CalcKind::Failed, u" exit= <計算できません>", u"エラー番号 38："},
    };
    calc.load();
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(toUtf8(row.input));
        const CalcResult r = calc.calculate(row.input);
        EXPECT_EQ(r.kind, row.kind);
        EXPECT_EQ(r.entry, row.entry);
        if (row.errorMark.empty()) {
            EXPECT_EQ(r.report, u"");
        } else {
            EXPECT_NE(r.report.find(row.errorMark), Text::npos) << toUtf8(r.report);
            EXPECT_EQ(r.report.rfind(u"    [", 0), 0u);
        }
    }
}

TEST_F(CalculatorTest, LoadPutsTheResultFormatBack) {
    engine.run(u"[SET/NKALO/CalFormat/0.00]");
    calc.load();
    EXPECT_EQ(engine.run(u"[GET/NKALO/CalFormat]").text, u"NKALO");
}

TEST(CalculatorEntries, AnswerQuestionAndDetails) {
    struct Row {
        Text entry;
        Text answer;
        std::optional<Text> question, details;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"1+2 =  3", u"3", u"1+2", u"問題式は\r\n   1+2\r\n計算結果は\r\n   3"},
        Row{u"1/0= <計算できません>", u"<計算できません>", u"1/0",
            u"問題式は\r\n   1/0\r\n計算結果は\r\n   <計算できません>"},
        Row{u"[CAL/[COM]5] =  5", u"5", u"[CAL/[COM]5]",
            u"問題式は\r\n   [CAL/[COM]5]\r\n計算結果は\r\n   5"},
        // The first "=" divides, also when the question holds one.
        Row{u"1==1 = -1", u"=1 = -1", u"1", u"問題式は\r\n   1\r\n計算結果は\r\n   1 = -1"},
        Row{u"  abc  ", u"abc", std::nullopt, std::nullopt},
        Row{u"", u"", std::nullopt, std::nullopt},
        Row{u"x=", u"", u"x", u"問題式は\r\n   x\r\n計算結果は\r\n   "},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(toUtf8(row.entry));
        EXPECT_EQ(Calculator::answerOf(row.entry), row.answer);
        EXPECT_EQ(Calculator::questionOf(row.entry), row.question);
        EXPECT_EQ(Calculator::detailsOf(row.entry), row.details);
    }
}

TEST(CalculatorEntries, InsertFunctionPutsTheCaretBetweenTheParentheses) {
    struct Row {
        Text caption, text;
        int selStart, selLength;
        Text inserted, after;
        int caret;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"コサイン(COS)", u"SIN(", 4, 0, u"COS()", u"SIN(COS()", 8},
        Row{u"絶対値(ABS)", u"", 0, 0, u"ABS()", u"ABS()", 4},
        Row{u"セカント(Sec)", u"1+2", 1, 0, u"Sec()", u"1Sec()+2", 5},
        Row{u"双曲線アークコセカント(HArccosec)", u"1+xyz", 2, 3, u"HArccosec()", u"1+HArccosec()",
            12},
        // Positions outside the text are pulled back to it.
        Row{u"税金(TAX)", u"12", 9, 4, u"TAX()", u"12TAX()", 6},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(toUtf8(row.caption));
        const FunctionInsert r =
            Calculator::insertFunction(row.caption, row.text, row.selStart, row.selLength);
        EXPECT_EQ(r.inserted, row.inserted);
        EXPECT_EQ(r.text, row.after);
        EXPECT_EQ(r.caret, row.caret);
    }
}

TEST(CalculatorEntries, MenuEntriesNameTheirFunctions) {
    // Each entry inserts a name the evaluator knows; the menu order is fixed.
    test::FakePlatform platform;
    Nkalo engine(platform);
    for (const char16_t* entry : kFunctionEntries) {
        const FunctionInsert r = Calculator::insertFunction(entry, u"", 0, 0);
        const Text call = r.inserted.substr(0, r.inserted.size() - 1) + u"1)";
        // RND and the inverse functions may fail on 1 with their domain errors,
        // but never as an unknown name (38).
        EXPECT_FALSE(engine.run(u"[CAL/" + call + u"]").raised(38)) << toUtf8(call);
    }
    EXPECT_EQ(Text(kFunctionEntries.front()), u"絶対値(ABS)");
    EXPECT_EQ(Text(kFunctionEntries.back()), u"税金を除く(TAXRM)");
}

TEST(CalculatorEntries, TypedLettersFindAFunctionByItsName) {
    struct Row {
        Text typed;
        std::optional<std::size_t> current, found;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"s", std::nullopt, 7},  // SIN, the first name with S
        Row{u"S", 0, 7},
        Row{u"ss", 7, 8},  // the same letter again: SQR, then Sec …
        Row{u"sss", 10, 31},
        Row{u"s", 31, 7},   // … and round to SIN
        Row{u"sq", 7, 8},   // a longer prefix
        Row{u"sin", 7, 7},  // still fits the current entry
        Row{u"ha", 0, 24},  // HArcsin
        Row{u"TAXI", std::nullopt, 33},
        Row{u"q", 3, std::nullopt},
        Row{u"", 3, std::nullopt},
    };
    for (const auto& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(Calculator::findFunction(row.typed, row.current), row.found);
    }
}

TEST(CalculatorEntries, LimitIsAThousandEntries) {
    EXPECT_FALSE(Calculator::overLimit(kMaxAnswers));
    EXPECT_TRUE(Calculator::overLimit(kMaxAnswers + 1));
}

TEST(CalculatorSessionTest, KeepsAnswersForTheNextWindowAndTheHistoryOfWhatWasCalculated) {
    CalculatorSession session;
    // Only what was calculated joins the history: an empty line or "exit" does not.
    session.entered(u"1+1", CalcKind::Answer);
    session.entered(u"", CalcKind::Empty);
    session.entered(u"1/0", CalcKind::Failed);
    session.entered(u"exit", CalcKind::Exit);
    EXPECT_EQ(session.history.older(u""), Text(u"1/0"));
    EXPECT_EQ(session.history.older(u"1/0"), Text(u"1+1"));
    EXPECT_EQ(session.history.older(u"1+1"), std::nullopt);

    session.keep({{u"1+1 =  2", u"2+2 =  4"}, 1});
    KeptAnswers back = session.take();
    EXPECT_EQ(back.entries, (std::vector<Text>{u"1+1 =  2", u"2+2 =  4"}));
    EXPECT_EQ(back.selected, 1u);
    // Taken once: the next window starts empty unless the list is kept again.
    back = session.take();
    EXPECT_TRUE(back.entries.empty());
    EXPECT_EQ(back.selected, std::nullopt);
    // A selection beyond the entries is none.
    session.keep({{u"1+1 =  2"}, 1});
    EXPECT_EQ(session.take().selected, std::nullopt);
}

TEST(CalculatorLayout, ListAndInputFillWhatThePanelLeaves) {
    // 3 pixels of margin, a 99-pixel panel, a 25-pixel input line.
    const FmainPlaces start{{0, 0, 10, 10}, {0, 0, 10, 25}};
    FmainPlaces p = fmainResize(334, 185, 3, 3, 99, start, nullptr);
    EXPECT_EQ(p.list, (Box{3, 3, 334 - 3 - 99, 185 - 25 - 3}));
    EXPECT_EQ(p.input, (Box{3, 3 + 157, 232, 25}));
    // The input line goes under the height the list really took.
    p = fmainResize(334, 185, 3, 3, 99, start, [](int h) { return h - h % 16; });
    EXPECT_EQ(p.list.height, 144);
    EXPECT_EQ(p.input.top, 147);
    // Too small: the sizes that would go below zero stay as they were.
    p = fmainResize(50, 20, 3, 3, 99, start, nullptr);
    EXPECT_EQ(p.list, (Box{3, 3, 10, 10}));
    EXPECT_EQ(p.input, (Box{3, 13, 10, 25}));
}

class HelpTest : public CalculatorTest {
  protected:
    void SetUp() override { platform.build.programFolder = fromUtf8(platform.root.string()); }
    Text path(const char* name) { return fromUtf8((platform.root / name).string()); }
};

TEST_F(HelpTest, OpensTheHtmlGuide) {
    platform.writeFile("mokuhelp.html", "<html></html>");
    platform.writeFile("readme.txt", "readme");
    EXPECT_EQ(calc.help(), u"");
    EXPECT_EQ(platform.opened, std::vector<Text>{path("mokuhelp.html")});
}

TEST_F(HelpTest, FallsBackToTheReadmeSilently) {
    platform.writeFile("readme.txt", "readme");
    EXPECT_EQ(calc.help(), u"");
    EXPECT_EQ(platform.opened, std::vector<Text>{path("readme.txt")});
}

TEST_F(HelpTest, ReportsOnlyTheReadmeWhenNeitherOpens) {
    const Text report = calc.help();
    EXPECT_NE(report.find(u"エラー番号 34："), Text::npos) << toUtf8(report);
    EXPECT_NE(report.find(u"readme.txt"), Text::npos);
    EXPECT_EQ(report.find(u"mokuhelp.html"), Text::npos);
    EXPECT_TRUE(platform.opened.empty());
}

}  // namespace
}  // namespace nk::ui
