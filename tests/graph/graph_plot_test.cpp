// The plotting tick, the Y auto-range, paint mode and the formula menus.
#include <cmath>

#include "rules/calculator.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/row.h"

namespace nk::ui::graph::test {
namespace {

using C = Control;

class PlotTest : public GraphTest {
  protected:
    // x 0..100, y 0..200 and `formula` taken by a redraw, without the auto-range.
    void plot(const Text& formula) {
        loadRanges();
        view.setText(C::TexSiki, formula);
        view.ComCul_Click();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) view.TimDrow_Timer();
    }
};

TEST_F(PlotTest, TheFirstSweepSetsOneDotPerWholeX) {
    plot(u"X+1");
    ticks(101);
    ASSERT_EQ(canvas.dots.size(), 101u);
    for (int k = 0; k <= 100; ++k) {
        const auto& d = canvas.dots[static_cast<std::size_t>(k)];
        EXPECT_NEAR(d.x, k * 100.0, 0.01) << k;
        EXPECT_NEAR(d.y, (k + 1) * 50.0, 0.01) << k;
        EXPECT_EQ(d.width, 2);
        EXPECT_EQ(d.colour, kForeground);
    }
    EXPECT_EQ(view.errorText(), u"");
    // The later sweeps fill in 0.2, 1.2, ... then 0.4, 1.4, ...
    ticks(1);
    EXPECT_NEAR(canvas.dots.back().x, 20, 0.01);
    ticks(101);
    EXPECT_NEAR(canvas.dots.back().x, 40, 0.01);
}

TEST_F(PlotTest, XIsCutToAMillionthOfTheSpan) {
    // Only x in 28..30 is visible, so the y of the dot shows 29 came out as 28.999999.
    plot(u"X");
    view.setText(C::T_TOP, u"30");
    view.setText(C::T_SITA, u"28");
    ticks(31);
    ASSERT_EQ(canvas.dots.size(), 3u);
    EXPECT_NEAR(canvas.dots[0].y, 0, 1e-3);
    EXPECT_NEAR(canvas.dots[1].y, 4999.995, 1e-3);
    EXPECT_NEAR(canvas.dots[2].y, 10000, 1e-3);
}

TEST_F(PlotTest, TheSweepComesBackAfterFiveHundredAndFiveTicks) {
    plot(u"X");
    ticks(101);
    EXPECT_EQ(view.intDrowCount(), 0);
    EXPECT_EQ(view.sngDrowOffset(), 0.002f);
    ticks(303);
    EXPECT_NEAR(view.sngDrowOffset(), 0.008f, 1e-7);
    ticks(100);
    EXPECT_EQ(view.intDrowCount(), 100);
    EXPECT_GT(view.sngDrowOffset(), 0.f);
    ticks(1);  // the fifth addition passes 0.01 as a float
    EXPECT_EQ(view.intDrowCount(), 0);
    EXPECT_EQ(view.sngDrowOffset(), 0.f);
    // A redraw wipes the dots but not the sweep's place.
    ticks(7);
    view.ComCul_Click();
    EXPECT_EQ(view.intDrowCount(), 7);
    EXPECT_TRUE(canvas.dots.empty());
}

TEST_F(PlotTest, ValuesBeyondTheDisplayableRangeShowTheMessage) {
    plot(u"2^X");
    ticks(16);  // x = 15: 32768
    EXPECT_EQ(view.errorText(),
              u"答えが表示範囲外です\r\n表示可能範囲は -30000から30000までの間です");
    const auto dots = canvas.dots.size();
    ticks(85);
    EXPECT_EQ(canvas.dots.size(), dots);
    ticks(1);  // the next sweep starts at x = 0.2: displayable again
    EXPECT_EQ(view.errorText(), u"");
    EXPECT_EQ(canvas.dots.size(), dots + 1);
}

TEST_F(PlotTest, ValuesOutsideTheVisibleRangeSetNoDotAndClearTheLabel) {
    plot(u"X*1000");
    ticks(1);  // 0: visible
    ticks(1);  // 1000: above 200
    EXPECT_EQ(canvas.dots.size(), 1u);
    EXPECT_EQ(view.errorText(), u"");
}

TEST_F(PlotTest, SubstitutionIsTextual) {
    // x = -50: '5X' is '5-50', which is -45 (5 × -50 would be outside).
    plot(u"5X");
    view.setText(C::T_Left, u"-50");
    view.setText(C::T_SITA, u"-100");
    view.setText(C::T_TOP, u"100");
    ticks(1);
    ASSERT_EQ(canvas.dots.size(), 1u);
    EXPECT_NEAR(canvas.dots[0].y, 2750, 1e-3);
}

// A point the evaluator cannot give is that tick's error: no dot, the label
// shows what the calculator reports for the same formula at that x, and the
// next tick starts afresh.
TEST_F(PlotTest, AnEvaluatorErrorIsThatTicksError) {
    const auto calculatorReport = [](const Text& input) {
        nk::test::FakePlatform p;
        Nkalo e(p);
        return Calculator(e).calculate(input).report;
    };
    plot(u"LOG(X-3)");
    view.setText(C::T_Left, u"2");
    ticks(1);  // x = 2: the logarithm of -1
    EXPECT_EQ(view.errorText(), calculatorReport(u"LOG(2-3)"));
    EXPECT_NE(view.errorText().find(u"エラー番号 31："), Text::npos);
    EXPECT_TRUE(canvas.dots.empty());
    ticks(1);  // x = 3: the logarithm of 0
    EXPECT_EQ(view.errorText(), calculatorReport(u"LOG(3-3)"));
    EXPECT_TRUE(canvas.dots.empty());
    ticks(1);  // x = 4: 0
    EXPECT_EQ(view.errorText(), u"");
    EXPECT_EQ(canvas.dots.size(), 1u);
}

// A formula that fails at every point plots nothing at all.
TEST_F(PlotTest, AFormulaThatAlwaysFailsPlotsNothing) {
    for (const Text f : {u"SIN(X", u"FOO", u"1/0", u"EXP(X)", u"LOG(X-200)"}) {
        SCOPED_TRACE(toUtf8(f));
        plot(f);
        canvas.wipe();
        ticks(kTicksPerCycle);
        EXPECT_TRUE(canvas.dots.empty());
        EXPECT_NE(view.errorText().find(u"エラー番号"), Text::npos) << toUtf8(view.errorText());
    }
}

TEST_F(PlotTest, ARunErrorShowsItsReport) {
    plot(u"[NOSUCH]X");
    ticks(1);
    EXPECT_NE(view.errorText().find(u"エラー番号 5："), Text::npos);
    EXPECT_TRUE(canvas.dots.empty());
}

TEST_F(PlotTest, FormulasWithASlashPlot) {
    plot(u"100/X");
    ticks(101);
    // x = 0 fails; x = 1 gives 100, x = 10 gives 10, and so on.
    bool at10 = false;
    for (const auto& d : canvas.dots)
        if (std::fabs(d.x - 1000) < 0.01f) at10 = std::fabs(d.y - 500) < 0.01f;
    EXPECT_TRUE(at10);
    EXPECT_GT(canvas.dots.size(), 90u);
}

// The tick's route against replacing every X by hand: the same text, the same
// failure, the same value, for formulas without commands and with a slash or not.
TEST_F(PlotTest, SubstitutionAgreesWithReplacingByHand) {
    const Text formulas[] = {u"X+1",    u"X^2+5X+6", u"SIN(X度)",    u"EXP(X)",      u"XX-X",
                             u"LOG(X)", u"",         u"ABS(X)*-X^X", u"100/X",       u"X/2/X",
                             u"/X",     u"X/",       u"1/(X-1)",     u"TAN(X度)/X^2"};
    const Text xs[] = {u"0", u"-50", u"28.999999", u"1.5E+20", u"0.002"};
    for (const Text& f : formulas)
        for (const Text& x : xs) {
            SCOPED_TRACE(toUtf8(f + u" at " + x));
            Text byHand;
            for (const char16_t c : f) byHand += c == u'X' ? x : Text(1, c);
            Text r1;
            const Text a = substituteX(engine, f, x, r1);
            const RunResult b = engine.run(byHand);
            EXPECT_EQ(a, b.text);
            EXPECT_EQ(r1.empty(), !b.failed);
            const Evaluation va = engine.evaluate(a), vb = engine.evaluate(b.text);
            EXPECT_TRUE(va.value == vb.value || (std::isnan(va.value) && std::isnan(vb.value)));
            EXPECT_EQ(va.errors, vb.errors);
        }
}

TEST_F(PlotTest, CommandsInAFormulaRunBeforeTheSubstitution) {
    // Slashes inside the formula's own commands stay theirs, and X in a command
    // word is not touched because the command has run by then.
    struct Row {
        Text f, want;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"[GET/NKALO/TAX]+X", u" 5+3"},
        Row{u"[GET/NKALO/TAX]/X", u" 5/3"},
        Row{u"[CAL/6/2]X", u" 33"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        Text report;
        EXPECT_EQ(substituteX(engine, row.f, u"3", report), row.want) << toUtf8(row.f);
        EXPECT_EQ(report, u"");
    }
}

TEST_F(PlotTest, AZeroWidthEndsTheTickBeforeDrawing) {
    plot(u"X");
    view.setText(C::T_Width, u"0");
    ticks(5);
    EXPECT_TRUE(canvas.dots.empty());
}

TEST_F(PlotTest, RangesBeyondTheDisplayableEndTheTickAtOnce) {
    plot(u"X");
    ticks(3);
    // Only code can leave an end beyond ±30000 in place; the tick then does nothing.
    view.setText(C::T_kankaku, u"1");
    const auto count = view.intDrowCount();
    view.setText(C::T_TOP, u"30000");
    EXPECT_EQ(field(C::T_TOP), u"30000");
    ticks(1);
    EXPECT_EQ(view.intDrowCount(), count + 1);
}

// ---- auto-range ----

struct AutoRow {
    const char* name;
    Text formula, width;
    Text height, top, sita;
    nk::test::RowAt at{};
};

TEST_F(PlotTest, AutoRangeFitsTheSampledValues) {
    const AutoRow rows[] = {
        AutoRow{"parabola", u"X^2", u"100", u" 10000", u" 10000", u" 0"},
        // Each function value is spliced in with 15 digits, so x = 20 and 70 give
        // .999999999999999, not 1.
        AutoRow{"constant by its identity", u"Sin(X度)^2+Cos(X度)^2", u"100",
                u" 9.99200722162641E-16", u" 1", u" .999999999999999"},
        // x = 0 fails and counts as 0; the largest sampled value is at x = 10.
        AutoRow{"a slash in the formula", u"100/X", u"100", u" 10", u" 10", u" 0"},
        AutoRow{"failures count as 0", u"Log(X)", u"100", u" 4.60517018598809",
                u" 4.60517018598809", u" 0"},
        // The height goes first and is refused; the ends are clamped and the height follows.
        AutoRow{"values beyond the range are clamped", u"2^X", u"100", u" 29999", u"30000", u" 1"},
        // Sampled only at ' 0', ' 1' and 0: the peak at 0.5 is never seen.
        AutoRow{"a narrow range", u"4*X*(1-X)", u"1", u" 0", u" 0", u" 0"},
        // CAL shows the sine of pi's 15-digit text as " 3.23108914886517+10^-15": read
        // as that number, not 3.23.
        AutoRow{"tiny values read as the numbers CAL shows", u"SIN(X*3.14159265358979)", u"1",
                u" 3.23108914886517E-15", u" 3.23108914886517E-15", u" 0"},
        AutoRow{"a whole sine", u"Sin(X度)", u"360", u" 2", u" 1", u"-1"},
    };
    for (const AutoRow& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.name);
        FreshView own;
        GraphView& v = own.view;
        v.setText(C::T_Width, row.width);
        v.setText(C::TexSiki, row.formula);
        v.ComAutoSize_Click();
        EXPECT_EQ(v.text(C::T_height), row.height);
        EXPECT_EQ(v.text(C::T_TOP), row.top);
        EXPECT_EQ(v.text(C::T_SITA), row.sita);
    }
}

// The tick and the auto-range hand their commands over as words where they can:
// the same text and report as running the command text, on engines that went
// through the same before, and afterwards the same stores and end.
TEST(PlotRuns, CallingTheCommandsAgreesWithRunningTheirText) {
    struct Before {
        const char* name;
        void (*apply)(Nkalo&);
    };
    const Before befores[] = {
        {"a fresh engine", [](Nkalo&) {}},
        {"after a run", [](Nkalo& e) { e.run(u"[CAL/1]"); }},
        {"after a failed evaluation",
         [](Nkalo& e) {
             e.run(u"[CAL/1]");
             e.evaluate(u"LOG(-1)");
         }},
        {"after END", [](Nkalo& e) { e.run(u"[HIDE/END]"); }},
    };
    std::vector<Text> formulas = {u"X^2",    u"X",       u"",         u"2^X",   u"LOG(X)", u"X]",
                                  u"[X",     u"X/2",     u"SIN(X度)", u"XX-X",  u" X ",    u"x",
                                  u"X\r\nX", u"1E400*X", u"(X",       u"SQR(X", u"X=X",    u"%X"};
    // At the nesting limit: 399 levels of "(1+" end just inside it when CAL runs
    // one scan deep, as in its command, and 400 just beyond.
    for (const int n : {399, 400}) {
        Text f;
        for (int k = 0; k < n; ++k) f += u"(1+";
        f += u"X";
        f.append(static_cast<std::size_t>(n), u')');
        formulas.push_back(f);
    }
    // Random formulas from the pieces users type, with a fixed seed.
    const Text pieces[] = {u"X",    u"1", u"2.5", u"+", u"-",   u"*",    u"^",    u"(",
                           u")",    u" ", u"度",  u"E", u"PAI", u"SIN(", u"LOG(", u"SQR(",
                           u"ABS(", u"=", u"<",   u">", u"%",   u"ｘ",   u"\r\n"};
    std::uint32_t seed = 12345;
    for (int k = 0; k < 300; ++k) {
        Text f;
        seed = seed * 1664525 + 1013904223;
        for (int n = static_cast<int>(seed >> 28); n >= 0; --n) {
            seed = seed * 1664525 + 1013904223;
            f += pieces[(seed >> 16) % std::size(pieces)];
        }
        formulas.push_back(f);
    }
    const Text xs[] = {u"0", u"-29990", u"28.999999", u"1.5E+20", u" 100",
                       u"",  u"X",      u"1/2",       u"[CAL/3]"};
    for (const Before& before : befores) {
        // One pair of engines per row: each call also starts where the last left them.
        nk::test::FakePlatform pa, pb;
        Nkalo a(pa), b(pb);
        for (const Text& f : formulas)
            for (const Text& x : xs) {
                SCOPED_TRACE(std::string(before.name) + ": " + toUtf8(f) + " at " + toUtf8(x));
                const auto same = [&] {
                    EXPECT_EQ(a.ended(), b.ended());
                    EXPECT_EQ(a.depth(), b.depth());
                    const Text stores = u"[GET/USR/1][GET/NKALO/CALFORMAT][GET/NKALO/TAX]";
                    EXPECT_EQ(a.run(stores).text, b.run(stores).text);
                };
                before.apply(a);
                before.apply(b);
                Text ra, rb;
                EXPECT_EQ(substituteX(a, f, x, ra), substituteXByRun(b, f, x, rb));
                EXPECT_EQ(ra, rb);
                same();
                before.apply(a);
                before.apply(b);
                EXPECT_EQ(autoRangeText(a, f, x), autoRangeTextByRun(b, f, x));
                same();
            }
    }
}

// Each call of a route is a run of its own: nothing it spends carries over to
// the next, however many calls one engine takes (a window plots for hours).
TEST(PlotRuns, ManyCallsOnOneEngineSpendNothingTheNextCallSees) {
    const auto tick = [](Nkalo& e, const Text& f, const Text& x) {
        Text report;
        return substituteX(e, f, x, report).empty() || !report.empty();
    };
    const auto sample = [](Nkalo& e, const Text& f, const Text& x) {
        return autoRangeText(e, f, x).empty();
    };
    struct Row {
        const char* name;
        bool (*failed)(Nkalo&, const Text&, const Text&);
        Text formula;
        int calls;
    };
    Text longFormula = u"X";
    while (longFormula.size() < 4081) longFormula += u"+0";
    const Row rows[] = {
        // Ten replacements a call: a bound of 2^25 characters for all the calls
        // together would be spent after some 340,000 of them (six minutes of plotting).
        {"a million ticks", tick, u"X+X+X+X+X+X+X+X+X+X", 1000000},
        // Some 8,000 characters a call: after about 4,000.
        {"ticks of a formula of 4,081 characters", tick, longFormula, 5000},
        {"samples of a formula of 4,081 characters", sample, longFormula, 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        nk::test::FakePlatform platform;
        Nkalo engine(platform);
        int failures = 0;
        for (int k = 0; k < row.calls; ++k)
            if (row.failed(engine, row.formula, numberText(k % 100))) ++failures;
        EXPECT_EQ(failures, 0);
    }
}

TEST(DisplayedValue, ReadsCalsForms) {
    struct Row {
        Text text;
        double value;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u" 3", 3},
        Row{u"-2.5", -2.5},
        Row{u" 1+10^15", 1e15},
        Row{u"-1.5+10^-16", -1.5e-16},
        Row{u" 1.5+10^300", 1.5e300},
        Row{u" 1.5+10^(-9)", 1.5e-9},
        Row{u"", 0},
        Row{u"abc", 0},
        Row{u" 0.0000142857142857143", 0.0000142857142857143},
        Row{u"1.00E+05", 1e5},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_DOUBLE_EQ(displayedValue(row.text), row.value) << toUtf8(row.text);
    }
}

TEST_F(PlotTest, AConstantPlotsOnTheLowerEdge) {
    plot(u"Sin(X度)^2+Cos(X度)^2");
    view.ComAutoSize_Click();
    ticks(101);
    ASSERT_FALSE(canvas.dots.empty());
    for (const auto& d : canvas.dots) EXPECT_LT(std::fabs(d.y), 1e-9);
    // Such a height leaves no horizontal grid line inside the area.
    for (const auto& l : canvas.lines) {
        if (l.y1 == l.y2) {
            EXPECT_TRUE(l.y1 < 0 || l.y1 > kScale) << l.y1;
        }
    }
}

TEST_F(PlotTest, AutoRangeBeyondSixteenBitsStopsAtTheLastValue) {
    loadRanges();
    view.setText(C::T_Left, u"29000");
    view.setText(C::T_Width, u"30000");
    ASSERT_EQ(field(C::T_Right), u" 59000");
    view.setText(C::TexSiki, u"X");
    view.ComAutoSize_Click();
    // Both ends are read as texts (59000 is clamped by the upper end's handler);
    // the loop runs up to 32767.
    EXPECT_EQ(field(C::T_TOP), u"30000");
    EXPECT_EQ(field(C::T_SITA), u" 29000");
}

// ---- paint mode ----

TEST_F(PlotTest, PaintModeStopsThePlotAndPaintsInPaletteColours) {
    plot(u"X");
    ticks(3);
    view.setChecked(C::Check1, true);
    EXPECT_FALSE(view.timerRunning());
    EXPECT_TRUE(view.checked(C::MnuMrbPaint));
    EXPECT_FALSE(view.errorVisible());
    const auto dots = canvas.dots.size();
    ticks(5);
    EXPECT_EQ(canvas.dots.size(), dots);

    const std::pair<int, Rgb> colours[] = {
        {1, {0, 0, 128}},   {2, {0, 128, 0}},   {3, {0, 128, 128}},  {4, {128, 0, 0}},
        {5, {128, 0, 128}}, {6, {128, 128, 0}}, {7, {192, 192, 192}}};
    for (const auto& [buttons, rgb] : colours) {
        view.PicDrow_MouseMove(buttons, 100, 200);
        EXPECT_EQ(canvas.dots.back().colour, rgb) << buttons;
        EXPECT_EQ(canvas.dots.back().width, 2);
    }
    const auto painted = canvas.dots.size();
    view.PicDrow_MouseMove(0, 100, 200);  // no button held
    EXPECT_EQ(canvas.dots.size(), painted);
    view.PicVal_MouseUp(1, 300, 400);  // frame twips read as area coordinates
    EXPECT_EQ(canvas.dots.back().x, 300.f);
    EXPECT_EQ(canvas.dots.back().y, 400.f);

    // 計算開始: paint mode off, marks wiped, plotting again, label still hidden.
    view.ComCul_Click();
    EXPECT_FALSE(view.checked(C::Check1));
    EXPECT_FALSE(view.checked(C::MnuMrbPaint));
    EXPECT_TRUE(view.timerRunning());
    EXPECT_TRUE(canvas.dots.empty());
    EXPECT_FALSE(view.errorVisible());
    EXPECT_TRUE(view.checked(C::chkErr));
    view.setChecked(C::chkErr, false);
    view.setChecked(C::chkErr, true);
    EXPECT_TRUE(view.errorVisible());
}

TEST_F(PlotTest, PaintOutsidePaintModeDoesNothing) {
    plot(u"X");
    view.PicDrow_MouseMove(1, 10, 10);
    view.PicVal_MouseUp(1, 10, 10);
    EXPECT_TRUE(canvas.dots.empty());
}

TEST_F(PlotTest, ThePaintItemMirrorsTheCheckBox) {
    plot(u"X");
    view.MnuMrbPaint_Click();
    EXPECT_TRUE(view.checked(C::Check1));
    view.MnuMrbPaint_Click();
    EXPECT_FALSE(view.checked(C::Check1));
    EXPECT_TRUE(view.timerRunning());
}

// ---- formula menus ----

TEST_F(PlotTest, SamplesSetTheFormulaRedrawAndFit) {
    plot(u"X");
    view.MnuMrbSampleGrafu_Click(2);
    EXPECT_EQ(field(C::TexSiki), u"X^2");
    EXPECT_EQ(view.strSiki(), u"X^2");
    EXPECT_EQ(field(C::T_TOP), u" 10000");
    view.MnuMrbSampleGrafu_Click(10);  // no such entry
    EXPECT_EQ(field(C::TexSiki), u"X^2");
}

TEST_F(PlotTest, ChangingTheFormula) {
    plot(u"X");
    platform.answers.push_back(u"x^2");
    view.MnuMrbCal_Click();
    ASSERT_EQ(platform.prompts.size(), 1u);
    EXPECT_EQ(platform.prompts[0].prompt, u"新しい計算式を入力してください");
    EXPECT_EQ(platform.prompts[0].caption, u"計算式の変更");
    EXPECT_EQ(platform.prompts[0].initial, u"X");
    EXPECT_EQ(view.strSiki(), u"X^2");
    EXPECT_EQ(field(C::T_TOP), u" 10000");

    // Cancelling changes nothing, the drawing included.
    ticks(4);
    const auto dots = canvas.dots.size();
    platform.answers.push_back(std::nullopt);
    view.MnuMrbCal_Click();
    EXPECT_EQ(field(C::TexSiki), u"x^2");
    EXPECT_EQ(field(C::T_TOP), u" 10000");
    EXPECT_EQ(canvas.dots.size(), dots);
}

// ---- dialogs in a formula ----

TEST_F(PlotTest, TicksNeverOverlapAndADialogPausesThePlot) {
    plot(u"[MSG/hello]X");
    int inner = 0;
    platform.duringDialog = [&] {
        // Ticks delivered while the dialog is open run nothing.
        const auto count = view.intDrowCount();
        view.TimDrow_Timer();
        view.ComAutoSize_Click();
        inner += view.intDrowCount() != count;
    };
    ticks(1);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(inner, 0);
    // The plot waits for the user instead of asking again on every tick.
    EXPECT_FALSE(view.timerRunning());
    ticks(50);
    EXPECT_EQ(platform.messages.size(), 1u);
    // A redraw starts it again.
    view.ComCul_Click();
    EXPECT_TRUE(view.timerRunning());
    ticks(1);
    EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(PlotTest, AutoRangeStopsAskingAfterTheFirstDialog) {
    plot(u"[MSG/hello]X");
    view.ComAutoSize_Click();
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(field(C::T_TOP), u" 0");  // fitted to the one value found
}

// ---- every outward effect of a formula, once per redraw ----

// Each kind of effect in a formula: the plot stops after the tick that had it,
// so one redraw gives one of it, and the next redraw one more. A print that
// fails is told once, with its reason.
TEST_F(PlotTest, AnyEffectOfAFormulaPausesThePlotUntilTheNextRedraw) {
    struct Row {
        Text formula;
        PrintOutcome print;
        // What one redraw and its ticks leave: prints, messages, opens, clipboard.
        std::size_t printed, messages, opened;
        Text clipboard;
        nk::test::RowAt at{};
    };
    const Text doc = platform.writeFile("DOC.TXT", "x");  // the formula is upper-cased
    const Row rows[] = {
        Row{u"X[PRINT/hello]", {}, 1, 0, 0, u""},
        Row{u"X[PRINT/hello]",
            {PrintOutcome::Failed, u"事務所", u"用紙がありません"},
            1,
            1,
            0,
            u""},
        Row{u"X[MSG/hello]", {}, 0, 1, 0, u""},
        Row{u"X[HIDE/intFileRun/" + doc + u"]", {}, 0, 0, 1, u""},
        Row{u"X[SET/WIN/CLIPBOARD/7]", {}, 0, 0, 0, u"7"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        platform.printOutcome = row.print;
        platform.printed.clear();
        platform.messages.clear();
        platform.opened.clear();
        platform.clipboard.clear();
        plot(row.formula);
        ticks(50);
        EXPECT_FALSE(view.timerRunning());
        EXPECT_EQ(platform.printed.size(), row.printed);
        EXPECT_EQ(platform.messages.size(), row.messages);
        EXPECT_EQ(platform.opened.size(), row.opened);
        EXPECT_EQ(platform.clipboard, row.clipboard);
        if (row.print.kind == PrintOutcome::Failed) {
            EXPECT_EQ(platform.messages[0].text,
                      u"プリンター「事務所」に、次の文字列を印刷できませんでした（用紙がありません"
                      u"）。\r\n"
                      u"HELLO");
        }
        view.ComCul_Click();
        EXPECT_TRUE(view.timerRunning());
        ticks(50);
        EXPECT_EQ(platform.printed.size(), 2 * row.printed);
        EXPECT_EQ(platform.opened.size(), 2 * row.opened);
    }
}

// The load fits the range to the formula, which runs it; the plot then waits
// for a redraw rather than open the address again at its first tick.
TEST_F(PlotTest, AFormulaThatOpensAnAddressOpensItOnceWhenTheWindowLoads) {
    platform.openResult = true;
    load(u"X[HIDE/intFileRun/https:[SURASSYU][SURASSYU]pokoran.test]");
    EXPECT_EQ(platform.opened, std::vector<Text>{u"HTTPS://POKORAN.TEST"});
    EXPECT_FALSE(view.timerRunning());
    // The window's first show, and any resize of it, lays it out without
    // running the formula again.
    view.windowResized();
    host.inner = {8000, 6000};
    view.windowResized();
    ticks(50);
    EXPECT_EQ(platform.opened.size(), 1u);
    EXPECT_FALSE(view.timerRunning());
    // A sample graph is a redraw of its own, and so is an auto-range.
    view.ComAutoSize_Click();
    EXPECT_EQ(platform.opened.size(), 2u);
    ticks(50);
    EXPECT_EQ(platform.opened.size(), 2u);
}

// ---- programs a formula starts ----

// A formula that opens a document started the opener on every tick, without end.
TEST_F(PlotTest, AProgramStartedByATickPausesThePlot) {
    const Text doc = platform.writeFile("DOC.TXT", "x");  // the formula is upper-cased
    plot(u"[HIDE/intFileRun/" + doc + u"]X");
    ticks(50);
    EXPECT_EQ(platform.opened.size(), 1u);
    EXPECT_FALSE(view.timerRunning());
    // A redraw starts it again.
    view.ComCul_Click();
    EXPECT_TRUE(view.timerRunning());
    ticks(1);
    EXPECT_EQ(platform.opened.size(), 2u);
}

// A document that does not open starts nothing: the plot goes on, with error 34
// in the label.
TEST_F(PlotTest, AnOpenThatFailsKeepsThePlotGoing) {
    plot(u"[HIDE/intFileRun/none.txt]X");
    ticks(3);
    EXPECT_TRUE(view.timerRunning());
    EXPECT_NE(view.errorText().find(u"エラー番号 34："), Text::npos);
}

TEST_F(PlotTest, AutoRangeStopsAtTheFirstProgramStarted) {
    const Text doc = platform.writeFile("DOC.TXT", "x");  // the formula is upper-cased
    plot(u"[HIDE/intFileRun/" + doc + u"]X");
    view.ComAutoSize_Click();
    EXPECT_EQ(platform.opened.size(), 1u);
}

}  // namespace
}  // namespace nk::ui::graph::test
