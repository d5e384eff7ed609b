// The graph window's range fields, scroll bars, labels and layout, without a window.
#include <string>

#include "eval/numbers.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/row.h"

namespace nk::ui::graph::test {
namespace {

using C = Control;

// The state of the range fields and both scroll bars as one expected value. Texts are compared
// character by character: a number the view works out carries a space where a minus would stand,
// so " 200" and "200" differ, while typed texts and the limits "30000" and "-30000" stand without
// one.
struct Ranges {
    Text left, width, right, top, sita, height;
    int hMax, hLarge, vMax, vLarge;
};

// Compares the fields before the labels, so a failure on a label alone means the label did not
// follow its field. The bars' `min` and `value` are left out, since the edits tested with it
// concern the maximum and the large change.
void expectRanges(const GraphView& v, const Ranges& r) {
    EXPECT_EQ(v.text(C::T_Left), r.left);
    EXPECT_EQ(v.text(C::T_Width), r.width);
    EXPECT_EQ(v.text(C::T_Right), r.right);
    EXPECT_EQ(v.text(C::T_TOP), r.top);
    EXPECT_EQ(v.text(C::T_SITA), r.sita);
    EXPECT_EQ(v.text(C::T_height), r.height);
    EXPECT_EQ(v.bar(C::HScroll1).max, r.hMax);
    EXPECT_EQ(v.bar(C::HScroll1).largeChange, r.hLarge);
    EXPECT_EQ(v.bar(C::VScroll1).max, r.vMax);
    EXPECT_EQ(v.bar(C::VScroll1).largeChange, r.vLarge);
    // The labels repeat their fields' texts.
    EXPECT_EQ(v.text(C::L_Y_MAX), v.text(C::T_TOP));
    EXPECT_EQ(v.text(C::L_Y_MIN), v.text(C::T_SITA));
}

TEST_F(GraphTest, LoadStepsLeaveTheRangesOfAFreshWindow) {
    EXPECT_EQ(field(C::T_Left), u"-50");  // the designed texts before the load
    loadRanges();
    // Each bar ends one range short of its limit: horizontally 30000 - 100 = 29900, vertically
    // -30000 + 200 = -29800. The large change is the range itself, 100 and 200, so a page moves by
    // one full view.
    expectRanges(view, {u" 0", u"100", u" 100", u" 200", u" 0", u" 200", 29900, 100, -29800, 200});
    EXPECT_EQ(view.text(C::L_X_MIN), u" 0");
    EXPECT_EQ(view.text(C::L_X_MAX), u" 100");
    EXPECT_EQ(view.bar(C::HScroll1).min, -30000);
    // The vertical bar runs downwards, its minimum above its maximum, so that its top end stands
    // for the largest y.
    EXPECT_EQ(view.bar(C::VScroll1).min, 30000);
    EXPECT_EQ(view.bar(C::HScroll1).value, 0);
    EXPECT_EQ(view.bar(C::VScroll1).value, 0);
}

// Over x from 0 to 100 the formula reaches 100^2 = 10000, which replaces the 200 that the load
// steps alone leave as the upper end. The vertical bar follows: maximum -30000 + 10000 = -20000,
// large change 10000.
TEST_F(GraphTest, LoadAsksForTheFormulaAndFitsTheYRange) {
    load(u"x^2");
    ASSERT_EQ(platform.prompts.size(), 1u);
    EXPECT_EQ(platform.prompts[0].prompt, u"計算式を入力してください(半角で)\r\nf(x)=");
    EXPECT_EQ(platform.prompts[0].caption, u"計算式入力");
    EXPECT_EQ(platform.prompts[0].initial, u"x");
    EXPECT_EQ(field(C::TexSiki), u"x^2");
    // The view keeps its own upper-case copy of the formula; the field still shows what was typed.
    EXPECT_EQ(view.strSiki(), u"X^2");
    expectRanges(view,
                 {u" 0", u"100", u" 100", u" 10000", u" 0", u" 10000", 29900, 100, -20000, 10000});
    // The error label is visible even when there is nothing to report, so its empty text is what
    // tells success.
    EXPECT_TRUE(view.errorVisible());
    EXPECT_EQ(view.errorText(), u"");
    EXPECT_TRUE(view.timerRunning());
}

TEST_F(GraphTest, TheAreaIsDescribedByWhatItPlotsAndItsRanges) {
    load(u"x^2");
    EXPECT_EQ(view.areaDescription(), u"f(x)=X^2 のグラフ（x: 0〜100、y: 0〜10000）");
    // What is plotted, not what is typed: a new formula counts from its redraw on.
    view.setText(C::TexSiki, u"x+1");
    EXPECT_EQ(view.areaDescription(), u"f(x)=X^2 のグラフ（x: 0〜100、y: 0〜10000）");
    // Changing a range redraws, and that redraw takes up the formula typed before. The x range
    // becomes -50 to -50 + 100 = 50, while y stays 0 to 10000: only the ranges are new, the upper
    // end is not fitted again to X+1.
    view.setText(C::T_Left, u"-50");
    EXPECT_EQ(view.areaDescription(), u"f(x)=X+1 のグラフ（x: -50〜50、y: 0〜10000）");
}

TEST_F(GraphTest, CancellingTheFormulaBoxLeavesAnEmptyFormula) {
    // An empty optional stands for a cancelled box. The load must still finish its range steps,
    // which the left end's " 0" in place of the designed "-50" shows.
    platform.answers.push_back(std::nullopt);
    view.Form_Load();
    EXPECT_EQ(field(C::TexSiki), u"");
    EXPECT_EQ(field(C::T_Left), u" 0");
}

// One case of typed edits and the state they must leave behind, the fields not typed into
// included.
struct EditRow {
    const char* name;
    // The order matters where a later edit meets the result of an earlier one, as when a left end
    // of 29000 is followed by a width of 30000.
    std::vector<std::pair<Control, Text>> edits;  // typed one after the other
    Ranges expected;
    nk::test::RowAt at{};
};

TEST_F(GraphTest, TypedRangesAreCheckedByTheirHandlers) {
    // A 1 with 399 zeros is 1E+399, past the largest double of about 1.8E+308. It checks overflow
    // by sheer digits, beside the rows that overflow by their exponent.
    const std::string digits400 = "1" + std::string(399, '0');
    // The limits belong to single handlers. A left end of 29950 is cut to 30000 - 100 = 29900, but
    // raising the width under a left end of 29000 gives a right end of 59000, because the typed
    // left end never moved the bar from 0. Typing the lower end changes the height yet leaves the
    // vertical bar's maximum and large change; typing the upper end sets both, with a large change
    // of at least 1, unless the height turns negative.
    const EditRow rows[] = {
        EditRow{"left below the range",
                {{C::T_Left, u"-40000"}},
                {u"-30000", u"100", u"-29900", u" 200", u" 0", u" 200", 29900, 100, -29800, 200}},
        EditRow{"left beyond the width's room",
                {{C::T_Left, u"29950"}},
                {u" 29900", u"100", u" 30000", u" 200", u" 0", u" 200", 29900, 100, -29800, 200}},
        EditRow{"negative width",
                {{C::T_Width, u"-20"}},
                {u" 0", u" 20", u" 20", u" 200", u" 0", u" 200", 29980, 20, -29800, 200}},
        EditRow{"width not a number",
                {{C::T_Width, u"abc"}},
                {u" 0", u"abc", u" 100", u" 200", u" 0", u" 200", 30000, 100, -29800, 200}},
        EditRow{"width above the range",
                {{C::T_Width, u"40000"}},
                {u" 0", u"30000", u" 30000", u" 200", u" 0", u" 200", 0, 30000, -29800, 200}},
        EditRow{"width below one half keeps the large change",
                {{C::T_Width, u"0.3"}},
                {u" 0", u"0.3", u" .3", u" 200", u" 0", u" 200", 30000, 100, -29800, 200}},
        EditRow{"right end beyond 30000 after raising the width",
                {{C::T_Left, u"29000"}, {C::T_Width, u"30000"}},
                {u"29000", u"30000", u" 59000", u" 200", u" 0", u" 200", 0, 30000, -29800, 200}},
        EditRow{"upper end below the lower end",
                {{C::T_TOP, u"-50"}},
                {u" 0", u"100", u" 100", u"-50", u" 0", u"-50", 29900, 100, -29800, 200}},
        EditRow{"upper end above the range",
                {{C::T_TOP, u"40000"}},
                {u" 0", u"100", u" 100", u"30000", u" 0", u" 30000", 29900, 100, 0, 30000}},
        EditRow{"height below one",
                {{C::T_TOP, u"0.5"}},
                {u" 0", u"100", u" 100", u"0.5", u" 0", u" .5", 29900, 100, -30000, 1}},
        EditRow{"lower end below the range",
                {{C::T_SITA, u"-40000"}},
                {u" 0", u"100", u" 100", u" 200", u"-30000", u" 30200", 29900, 100, -29800, 200}},
        EditRow{"left too large for a double",
                {{C::T_Left, u"1E+400"}},
                {u" 29900", u"100", u" 30000", u" 200", u" 0", u" 200", 29900, 100, -29800, 200}},
        EditRow{"left of 400 digits",
                {{C::T_Left, Text(digits400.begin(), digits400.end())}},
                {u" 29900", u"100", u" 30000", u" 200", u" 0", u" 200", 29900, 100, -29800, 200}},
        EditRow{"width too large for a double",
                {{C::T_Width, u"-1E+400"}},
                {u" 0", u"30000", u" 30000", u" 200", u" 0", u" 200", 0, 30000, -29800, 200}},
        EditRow{"upper end too large for a double",
                {{C::T_TOP, u"1E+400"}},
                {u" 0", u"100", u" 100", u"30000", u" 0", u" 30000", 29900, 100, 0, 30000}},
    };
    for (const EditRow& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.name);
        // Each row starts from a view of its own, as one row's clamped ranges would otherwise
        // change what the next one yields.
        FreshView own;
        GraphView& v = own.view;
        for (const auto& [f, t] : row.edits) v.setText(f, t);
        expectRanges(v, row.expected);
    }
}

TEST_F(GraphTest, HandlersNestInTheirStepOrder) {
    loadRanges();
    // Drops the texts recorded during the load, so the lists below hold only what the single edit
    // wrote, in the order written.
    host.texts.clear();
    // The lower end sets the height before its clamps...
    view.setText(C::T_SITA, u"-40000");
    // With the upper end at 200 the first height is 200 + 40000 = 40200; the clamp to -30000 then
    // runs the handler again and gives 30200. A single entry would mean that the steps had changed
    // places.
    EXPECT_EQ(host.textsOf(C::T_height), (std::vector<Text>{u" 40200", u" 30200"}));
    EXPECT_EQ(host.textsOf(C::L_Y_MIN), (std::vector<Text>{u"-40000", u"-30000"}));
    // ...the upper end after them.
    host.texts.clear();
    view.setText(C::T_TOP, u"40000");
    EXPECT_EQ(host.textsOf(C::L_Y_MAX), (std::vector<Text>{u"40000", u"30000"}));
    // Here the clamp comes first, so the height is written once: 30000 + 30000 = 60000, the lower
    // end still being -30000 from the edit before.
    EXPECT_EQ(host.textsOf(C::T_height), (std::vector<Text>{u" 60000"}));
    // A negative width is turned round by a nested run, and the outer run adds nothing.
    host.texts.clear();
    view.setText(C::T_Width, u"-20");
    EXPECT_EQ(host.textsOf(C::T_Width), (std::vector<Text>{u"-20", u" 20"}));
    // One entry only: the right end is worked out from the corrected width, 0 + 20, and not from
    // -20 as well.
    EXPECT_EQ(host.textsOf(C::T_Right), (std::vector<Text>{u" 20"}));
}

// Setting a text that a field already holds must not count as a change. Handlers write back into
// fields, so this also keeps such a write from setting off another round.
TEST_F(GraphTest, TheSameTextRunsNoHandler) {
    loadRanges();
    const int wipes = canvas.wipes;
    host.changes.clear();
    view.setText(C::T_TOP, u" 200");
    view.setText(C::T_Width, u"100");
    EXPECT_EQ(canvas.wipes, wipes);
    EXPECT_TRUE(host.changes.empty());
    // A text that does differ wipes the canvas, which shows that the counter above would have
    // noticed a handler.
    view.setText(C::T_Width, u"50");
    EXPECT_GT(canvas.wipes, wipes);
}

// The link runs one way: the bar sets the left end, but a typed left end does not set the bar. The
// bar therefore starts from 0, not from 300, and its 500 replaces the typed value, with the right
// end at 500 + 100 = 600.
TEST_F(GraphTest, TypingTheLeftEndLeavesTheBarWhereItWas) {
    loadRanges();
    view.setText(C::T_Left, u"300");
    EXPECT_EQ(view.bar(C::HScroll1).value, 0);
    view.setBarValue(C::HScroll1, 500);
    EXPECT_EQ(field(C::T_Left), u" 500");
    EXPECT_EQ(field(C::T_Right), u" 600");
}

// One move of one bar, with the fields of both directions, so that a bar changing the other
// direction's range is caught too.
struct BarRow {
    const char* name;
    Control bar;
    int value;
    int shownValue;  // after the bar's own clamp
    Text top, sita, height;
    Text left, right;
    nk::test::RowAt at{};
};

TEST_F(GraphTest, ScrollBarsMoveTheRanges) {
    // The vertical bar's value becomes the lower end, and the upper end is that plus the height:
    // -29800 + 200 = -29600. At 30000 the sum would be 30200, so the upper end is clamped and the
    // height drops from 200 to 0.
    const BarRow rows[] = {
        BarRow{"horizontal beyond its maximum", C::HScroll1, 40000, 29900, u" 200", u" 0", u" 200",
               u" 29900", u" 30000"},
        BarRow{"horizontal at its minimum", C::HScroll1, -30000, -30000, u" 200", u" 0", u" 200",
               u"-30000", u"-29900"},
        // The top pulls the upper end back to 30000, and the range collapses.
        BarRow{"vertical at its top", C::VScroll1, 30000, 30000, u"30000", u" 30000", u" 0", u" 0",
               u" 100"},
        BarRow{"vertical at its bottom", C::VScroll1, -29800, -29800, u"-29600", u"-29800", u" 200",
               u" 0", u" 100"},
        BarRow{"vertical below its bottom", C::VScroll1, -30000, -29800, u"-29600", u"-29800",
               u" 200", u" 0", u" 100"},
    };
    for (const BarRow& row : rows) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.name);
        FreshView own;
        GraphView& v = own.view;
        // Counted after the view is set up, so that only wipes caused by the bar's move can
        // satisfy the last check.
        const int wipes = own.canvas.wipes;
        v.setBarValue(row.bar, row.value);
        EXPECT_EQ(v.bar(row.bar).value, row.shownValue);
        EXPECT_EQ(v.text(C::T_TOP), row.top);
        EXPECT_EQ(v.text(C::T_SITA), row.sita);
        EXPECT_EQ(v.text(C::T_height), row.height);
        EXPECT_EQ(v.text(C::T_Left), row.left);
        EXPECT_EQ(v.text(C::T_Right), row.right);
        EXPECT_GT(own.canvas.wipes, wipes);  // the layout ran and redrew
    }
}

// The drawing area's keys move the view as the bars' arrows and pages do: x 0..100
// and y 0..200 after the load, each bar's large change its range.
TEST_F(GraphTest, KeysMoveTheViewAsTheBarsDo) {
    struct Row {
        std::vector<ViewKey> keys;
        Text left, right, top, sita;
        nk::test::RowAt at{};
    };
    // An arrow moves by 1 and a page by the large change, 100 across and 200 up or down. The last
    // row presses far enough to meet the end: 400 pages of 100 are 40000, while only 30000 lie
    // between 0 and the bar's minimum.
    const Row rows[] = {
        Row{{ViewKey::Right}, u" 1", u" 101", u" 200", u" 0"},
        Row{{ViewKey::Left, ViewKey::Left}, u"-2", u" 98", u" 200", u" 0"},
        Row{{ViewKey::PageRight}, u" 100", u" 200", u" 200", u" 0"},
        Row{{ViewKey::PageLeft}, u"-100", u" 0", u" 200", u" 0"},
        // Up raises the y range: the bar's top is the larger y.
        Row{{ViewKey::Up}, u" 0", u" 100", u" 201", u" 1"},
        Row{{ViewKey::Down, ViewKey::Down, ViewKey::Down}, u" 0", u" 100", u" 197", u"-3"},
        Row{{ViewKey::PageUp}, u" 0", u" 100", u" 400", u" 200"},
        Row{{ViewKey::PageDown}, u" 0", u" 100", u" 0", u"-200"},
        // At an end the bar stops, and so does the view.
        Row{std::vector<ViewKey>(400, ViewKey::PageLeft), u"-30000", u"-29900", u" 200", u" 0"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        FreshView own;
        // The keys go to the same view one after another, so their moves add up: three presses of
        // Down take 200 and 0 to 197 and -3.
        for (ViewKey k : row.keys) own.view.PicDrow_KeyDown(k);
        EXPECT_EQ(own.view.text(C::T_Left), row.left);
        EXPECT_EQ(own.view.text(C::T_Right), row.right);
        EXPECT_EQ(own.view.text(C::T_TOP), row.top);
        EXPECT_EQ(own.view.text(C::T_SITA), row.sita);
    }
}

TEST_F(GraphTest, ANewMaximumPullsTheBarAndItsRangeBack) {
    loadRanges();
    // The position is set through the bar, not typed, because only the bar's own value can be left
    // beyond a new maximum.
    view.setBarValue(C::HScroll1, 29000);
    view.setText(C::T_Width, u"5000");
    // 30000 - 5000 = 25000 lies below the bar's 29000. The bar is cut back to it, and that change
    // moves the left end as a user's scroll would.
    EXPECT_EQ(view.bar(C::HScroll1).max, 25000);
    EXPECT_EQ(view.bar(C::HScroll1).value, 25000);
    EXPECT_EQ(field(C::T_Left), u" 25000");
    EXPECT_EQ(field(C::T_Right), u" 30000");
}

// ---- layout ----

TEST_F(GraphTest, LayoutFitsTheFrameAndTheDrawingAreaToTheStrips) {
    loadRanges();
    view.Form_Resize();
    // The frame is the window of 10395 by 7125 less the shown strips: 10395 - 375 = 10020 wide and
    // 7125 - 405 - 735 - 525 = 5460 high. The drawing area keeps a margin of 250 on every side,
    // hence 500 less each way.
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10020, 5460}));
    EXPECT_EQ(view.geometry(C::PicDrow), (Rect{250, 250, 9520, 4960}));
    EXPECT_EQ(view.geometry(C::Laberr), (Rect{0, 0, 9520, 4960}));
    // Labels of 90 twips a character, 180 high, around the area.
    EXPECT_EQ(view.geometry(C::L_X_MAX), (Rect{250 + 9520 - 360, 250 + 4960, 0, 0}));
    EXPECT_EQ(view.geometry(C::L_X_MIN), (Rect{250, 250 + 4960, 0, 0}));
    // The first 180 is half of " 200", four characters or 360 twips, centred on the area's left
    // edge; the second is the label's height, which puts it just above the area.
    EXPECT_EQ(view.geometry(C::L_Y_MAX), (Rect{250 - 180, 250 - 180, 0, 0}));
    // Here the first 180 is the full width of " 0", two characters ending at the left edge, and
    // the label's foot is level with the area's.
    EXPECT_EQ(view.geometry(C::L_Y_MIN), (Rect{250 - 180, 250 - 180 + 4960, 0, 0}));

    // Each click toggles one strip and lays the window out again without a call to `Form_Resize`;
    // the two hidden strips give their 735 and 525 back to the frame's height.
    view.toolItem_Click(Tool::Ziku);
    view.toolItem_Click(Tool::Siki);
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10020, 5460 + 735 + 525}));
    view.toolItem_Click(Tool::Y);
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10395, 5460 + 735 + 525}));
    EXPECT_FALSE(view.stripVisible(C::Picture5));
    EXPECT_FALSE(view.checked(C::MnuMrbtvY));
    EXPECT_TRUE(view.checked(C::MnuMrbtvX));
}

TEST_F(GraphTest, StripsAreDockedBelowAndBesideTheFrame) {
    // Picture3 lowest, then Picture2 and Picture1; Picture5 down to the top of them.
    EXPECT_EQ(view.stripPlace(C::Picture3), (Rect{0, 7125 - 525, 10395, 525}));
    EXPECT_EQ(view.stripPlace(C::Picture2), (Rect{0, 7125 - 525 - 735, 10395, 735}));
    EXPECT_EQ(view.stripPlace(C::Picture1), (Rect{0, 7125 - 525 - 735 - 405, 10395, 405}));
    EXPECT_EQ(view.stripPlace(C::Picture5), (Rect{10395 - 375, 0, 375, 5460}));
    view.toolItem_Click(Tool::Siki);
    // A hidden strip has an empty place, and those above it move down to fill the gap.
    EXPECT_EQ(view.stripPlace(C::Picture3), Rect{});
    EXPECT_EQ(view.stripPlace(C::Picture2), (Rect{0, 7125 - 735, 10395, 735}));
    view.MnuMrbtvAllToolFalse_Click();
    view.toolItem_Click(Tool::Y);
    // With no strip at the bottom, the right one takes the window's full height.
    EXPECT_EQ(view.stripPlace(C::Picture5), (Rect{10395 - 375, 0, 375, 7125}));
    // A window lower than the bottom strips leaves the right one no height.
    view.MnuMrbtvAllToolTrue_Click();
    // `stripPlace` works from the window's present size, so no resize step is needed in between.
    // The bottom strips need 525 + 735 + 405 = 1665 of the 1000: the right strip's height stops at
    // 0 instead of -665, while Picture1 does start at -665.
    host.inner = {600, 1000};
    EXPECT_EQ(view.stripPlace(C::Picture5), (Rect{600 - 375, 0, 375, 0}));
    EXPECT_EQ(view.stripPlace(C::Picture1), (Rect{0, 1000 - 1665, 600, 405}));
}

// Strips whose controls wrap onto more rows (the page's on a touch screen):
// the drawing area takes what they leave, and each is docked at its own depth.
TEST_F(GraphTest, StripsOfTheWindowsOwnDepthLeaveTheAreaTheRest) {
    // Depths given by the host take the place of the designed 375, 405, 735 and 525. The three
    // bottom strips now add up to 660 + 1980 + 1320 = 3960.
    host.depths = {
        {C::Picture5, 660}, {C::Picture1, 660}, {C::Picture2, 1980}, {C::Picture3, 1320}};
    view.Form_Resize();
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10395 - 660, 7125 - 660 - 1980 - 1320}));
    EXPECT_EQ(view.geometry(C::PicDrow), (Rect{250, 250, 10395 - 660 - 500, 7125 - 3960 - 500}));
    EXPECT_EQ(view.stripPlace(C::Picture3), (Rect{0, 7125 - 1320, 10395, 1320}));
    EXPECT_EQ(view.stripPlace(C::Picture2), (Rect{0, 7125 - 1320 - 1980, 10395, 1980}));
    EXPECT_EQ(view.stripPlace(C::Picture1), (Rect{0, 7125 - 3960, 10395, 660}));
    EXPECT_EQ(view.stripPlace(C::Picture5), (Rect{10395 - 660, 0, 660, 7125 - 3960}));
    // A hidden strip still takes nothing.
    view.toolItem_Click(Tool::Ziku);
    EXPECT_EQ(view.geometry(C::PicVal).height, 7125 - 660 - 1320);
}

TEST_F(GraphTest, LabelsWiderThanTheMarginStayInsideTheFrame) {
    loadRanges();
    view.setText(C::T_TOP, u" 10000");
    view.setText(C::T_SITA, u"-30000");
    // Gives both x labels six characters, or 540 twips: "-30000" on the left and, with the width
    // of 100, "-29900" on the right.
    view.setText(C::T_Left, u"-30000");
    view.Form_Resize();
    // " 10000" would be centred on the area's left edge at 250 - 270; "-30000" end
    // at it, from 250 - 540: both start at the frame's edge instead.
    EXPECT_EQ(view.geometry(C::L_Y_MAX), (Rect{0, 250 - 180, 0, 0}));
    EXPECT_EQ(view.geometry(C::L_Y_MIN), (Rect{0, 250 - 180 + 4960, 0, 0}));
    EXPECT_EQ(view.geometry(C::L_X_MIN), (Rect{250, 250 + 4960, 0, 0}));
    // A label wider than the whole frame starts at its left edge.
    host.inner = {900, 7125};
    // The frame is now 900 - 375 = 525 wide, less than the 540 of the right label, so no place
    // inside would hold it whole.
    view.Form_Resize();
    EXPECT_EQ(view.text(C::L_X_MAX), u"-29900");
    EXPECT_EQ(view.geometry(C::L_X_MAX), (Rect{0, 250 + 4960, 0, 0}));
}

TEST_F(GraphTest, AVerySmallWindowSkipsTheNegativeSizes) {
    loadRanges();
    // Gives the drawing area the size that the later, too small windows must leave in place.
    view.Form_Resize();
    host.inner = {600, 1800};
    const int wipes = canvas.wipes;
    view.Form_Resize();
    // 600 - 375 = 225 and 1800 - 1665 = 135 still fit the frame, but less the margins of 500 the
    // drawing area would be negative, so it keeps its old size. The canvas is wiped all the same.
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 225, 135}));
    EXPECT_EQ(view.geometry(C::PicDrow), (Rect{250, 250, 9520, 4960}));  // kept
    EXPECT_GT(canvas.wipes, wipes);
    // Now the frame's own size would be negative as well, and it too keeps the last one that was
    // possible.
    host.inner = {1, 1};
    view.Form_Resize();
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 225, 135}));
}

TEST_F(GraphTest, ShowAllAndHideAllToggleOnlyWhatDiffers) {
    loadRanges();
    view.toolItem_Click(Tool::X);
    view.toolItem_Click(Tool::Y);
    view.toolItem_Click(Tool::Ziku);
    // Must follow the three clicks, whose own menu changes would otherwise be counted below.
    host.changes.clear();
    view.MnuMrbtvAllToolFalse_Click();  // only "式" is still shown
    // Exactly one change: a strip already hidden must not be toggled, since a toggle would bring
    // it back.
    EXPECT_EQ(host.count(C::MnuMrbtvSiki), 1);
    EXPECT_EQ(host.count(C::MnuMrbtvX) + host.count(C::MnuMrbtvY) + host.count(C::MnuMrbtvZiku), 0);
    for (Control s : {C::Picture1, C::Picture2, C::Picture3, C::Picture5})
        EXPECT_FALSE(view.stripVisible(s));
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10395, 7125}));
    view.MnuMrbtvAllToolTrue_Click();
    for (Control s : {C::Picture1, C::Picture2, C::Picture3, C::Picture5})
        EXPECT_TRUE(view.stripVisible(s));
    EXPECT_EQ(view.geometry(C::PicVal), (Rect{0, 0, 10020, 5460}));
}

TEST_F(GraphTest, ThePopUpOpensForTheRightButtonOnly) {
    EXPECT_TRUE(GraphView::PicDrow_MouseUp(2));
    // 3 contains the bit of 2, so the button has to be compared as a whole and not tested as a
    // mask.
    for (int b : {0, 1, 3, 4}) EXPECT_FALSE(GraphView::PicDrow_MouseUp(b)) << b;
}

}  // namespace
}  // namespace nk::ui::graph::test

namespace nk::ui::graph::test {
namespace {

// Thousands of user actions in a fixed random order: every handler chain ends,
// and the ranges stay inside what the handlers promise.
TEST_F(GraphTest, RandomEditsKeepTheRangesInBounds) {
    load(u"X^2");
    // The fixed seed lets the step number printed by a failure be reached again. An added or
    // removed call of `next` changes every action after it.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        // The unsigned product wraps at 32 bits, which is well defined. The low 8 bits are shifted
        // out because in such a generator they repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Mixes plain numbers with texts that overflow, break off, are empty or are no numbers, so
    // that clamps and failed readings meet in orders no table row spells out.
    const Text texts[] = {u"0",    u"-40000", u"29950", u"abc",   u"1E+400", u"-1E+400", u"0.3",
                          u"-20",  u"100",    u"30000", u"-0.25", u"",       u" 5",      u"12.5e",
                          u"&H10", u"-30000", u"1",     u"0.5",   u"99999",  u"-7"};
    const Control fields[] = {Control::T_Left, Control::T_Width, Control::T_TOP, Control::T_SITA};
    for (int step = 0; step < 5000; ++step) {
        switch (next(4)) {
            case 0:
            case 1: view.setText(fields[next(4)], texts[next(std::size(texts))]); break;
            case 2:
                // Values run from -35000 to 35000, past both ends of either bar, so the bar's own
                // clamp is used too.
                view.setBarValue(next(2) ? Control::HScroll1 : Control::VScroll1,
                                 static_cast<int>(next(70001)) - 35000);
                break;
            default: view.toolItem_Click(static_cast<Tool>(next(4))); break;
        }
        // The field may hold text such as "abc", which the width's handler leaves standing, so the
        // check goes by the number the text begins with. The right end is not checked, as it may
        // rightly pass 30000.
        const double width = leadingValue(field(Control::T_Width));
        ASSERT_GE(width, 0) << step;
        ASSERT_LE(width, 30000) << step;
        ASSERT_GE(leadingValue(field(Control::T_Left)), -30000) << step;
        for (Control c : {Control::T_TOP, Control::T_SITA}) {
            ASSERT_GE(leadingValue(field(c)), -30000) << step;
            ASSERT_LE(leadingValue(field(c)), 30000) << step;
        }
        for (Control b : {Control::HScroll1, Control::VScroll1}) {
            const ScrollBar& s = view.bar(b);
            // The vertical bar's minimum is normally above its maximum, so the bounds are sorted
            // before the value is compared.
            ASSERT_GE(s.value, std::min(s.min, s.max)) << step;
            ASSERT_LE(s.value, std::max(s.min, s.max)) << step;
            // A large change of 0 would leave the page keys without effect.
            ASSERT_GE(s.largeChange, 1) << step;
        }
        // Lets the plot advance on 100 of the 5000 steps, so that edits also fall on a drawing
        // already under way.
        if (step % 50 == 0) view.TimDrow_Timer();
    }
}

}  // namespace
}  // namespace nk::ui::graph::test
