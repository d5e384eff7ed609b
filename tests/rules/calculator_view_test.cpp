// The calculator window's rules without any toolkit: what each event does to the
// input line, the answer list and its selection, which dialogs it shows and
// what it tells the window.
#include "rules/calculator_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_platform.h"
#include "tests/support/row.h"

namespace nk::ui {
namespace {

// A window that records what it was told; pixels are twips / 15.
class RecordingHost : public CalculatorHost {
  public:
    // In pixels, as is everything innerSize() gives the view. The resize test changes it between
    // calls to Form_Resize to try a window too small for its parts.
    CalcSize inner{5000, 2000};
    std::vector<CalcChange> changes;
    int exits = 0, graphs = 0, closes = 0, abouts = 0;

    CalcSize innerSize() const override { return inner; }
    // Whole-number division: a fraction of a pixel is dropped.
    CalcSize pixels(CalcSize t) const override { return {t.width / 15, t.height / 15}; }
    // A list box that keeps to rows of 16 pixels.
    int listHeight(int asked) const override { return asked - asked % 16; }
    // A window for a finger gives the input line its own height.
    int inputHeight(int designed) const override { return input ? input : designed; }
    // Zero leaves the designed height as it is, so only a test that sets this gets a taller input
    // line.
    int input = 0;
    // Kept in the order of arrival, because the tests compare whole sequences: a list must have
    // its row before the selection moves to it.
    void changed(CalcChange c) override { changes.push_back(c); }
    void exitProgram() override { ++exits; }
    void showGraph() override { ++graphs; }
    void closeWindow() override { ++closes; }
    void showAbout() override { ++abouts; }
};

// The members are built in the order they are declared, and each takes references to earlier ones:
// the gate to the platform, the engine to the gate, the view to all but the platform directly.
// Moving one above what it refers to would hand over an object not yet built.
class CalculatorViewTest : public ::testing::Test {
  protected:
    // Runs before each test body, so whatever loading told the host is already in host.changes. A
    // test that compares the full list of changes clears it first.
    void SetUp() override { view.Form_Load(); }
    std::vector<Text> entries() const { return {view.entries().begin(), view.entries().end()}; }
    std::vector<Text> messages() const {
        std::vector<Text> out;
        for (const auto& m : platform.messages) out.push_back(m.text);
        return out;
    }

    test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    CalculatorSession session;
    RecordingHost host;
    CalculatorView view{gate, engine, session, host};
};

// Each row gets its own session, platform, gate, engine, host and view. That is why the new entry
// is always at index 0 and the message count belongs to that line alone.
TEST_F(CalculatorViewTest, ReturnAppendsEachKindOfEntryAndSelectsIt) {
    using C = CalcChange;
    struct Row {
        Text line;
        std::vector<Text> entries;
        Text input;  // the line after
        std::vector<C> changes;
        bool reported;  // the report shown, in the program's title
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"1+2", {u"1+2 =  3"}, u"", {C::EntryAdded, C::Selection, C::Input}, false},
        Row{u"[SET/USR/1/4][GET/USR/1]",
            {u"[CAL/[SET/USR/1/4][GET/USR/1]] =  4"},
            u"",
            {C::EntryAdded, C::Selection, C::Input},
            false},
        // The line keeps the text and the keyboard goes back to it.
        Row{u"1/0",
            {u"1/0= <計算できません>"},
            u"1/0",
            {C::EntryAdded, C::Selection, C::InputFocus},
            true},
        Row{u"EXIT",
            {u"EXIT= <計算できません>"},
            u"EXIT",
            {C::EntryAdded, C::Selection, C::InputFocus},
            true},
        // An empty line lists an empty entry and leaves the line alone.
        Row{u"", {u""}, u"", {C::EntryAdded, C::Selection}, false},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        CalculatorSession s;
        test::FakePlatform p;
        EngineGate g(p);
        Nkalo e(g);
        RecordingHost h;
        CalculatorView v(g, e, s, h);
        v.Form_Load();
        // Drops what Form_Load reported, leaving only the changes of the click.
        h.changes.clear();
        v.comCalSt_Click(row.line);
        EXPECT_EQ(std::vector<Text>(v.entries().begin(), v.entries().end()), row.entries);
        EXPECT_EQ(v.selected(), std::optional<std::size_t>(0));
        EXPECT_EQ(v.input(), row.input);
        EXPECT_EQ(h.changes, row.changes);
        ASSERT_EQ(p.messages.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            // rfind with position 0 can match only at the start, so this checks that the report
            // begins with the four spaces and the bracket.
            EXPECT_EQ(p.messages[0].text.rfind(u"    [", 0), 0u);
            EXPECT_EQ(p.messages[0].caption, u"ぽこらんvev");
        }
        EXPECT_EQ(h.exits, 0);
    }
}

TEST_F(CalculatorViewTest, ExitEndsTheProgramWithoutAnEntry) {
    view.comCalSt_Click(u"exit");
    EXPECT_EQ(host.exits, 1);
    EXPECT_TRUE(view.entries().empty());
    // The word leaves no trace in the history either, so Up cannot bring it back.
    EXPECT_TRUE(session.history.entries().empty());
}

TEST_F(CalculatorViewTest, KeepsAThousandEntriesButEmptyOnesSkipTheLimit) {
    // Fills the list exactly to its limit, with nothing removed yet. The next calculated line
    // makes 1001 entries, one is dropped, and the newest ends at index 999.
    for (int i = 0; i < 1000; ++i) view.comCalSt_Click(u"1");
    host.changes.clear();
    view.comCalSt_Click(u"2");
    EXPECT_EQ(view.entryCount(), 1000u);
    EXPECT_EQ(view.entry(999), u"2 =  2");
    EXPECT_EQ(view.selected(), std::optional<std::size_t>(999));
    // The oldest goes before the newest is selected.
    EXPECT_EQ(host.changes,
              (std::vector<CalcChange>{CalcChange::EntryAdded, CalcChange::OldestRemoved,
                                       CalcChange::Selection, CalcChange::Input}));
    view.comCalSt_Click(u"");
    view.comCalSt_Click(u"");
    EXPECT_EQ(view.entryCount(), 1002u);
    view.comCalSt_Click(u"3");
    // The two empty entries brought the list to 1002. The new one makes 1003 and a single removal
    // takes it back to 1002, so the list stays above a thousand and the newest is at index 1001.
    EXPECT_EQ(view.entryCount(), 1002u);  // one removed, not three
    EXPECT_EQ(view.entry(1001), u"3 =  3");
}

// Removing the first row shifts the others up by one, so the selected index has to be that of the
// entry after the removal, not before it.
TEST_F(CalculatorViewTest, ASelectionFollowsItsEntryWhenTheOldestGoes) {
    for (int i = 0; i < 1000; ++i) view.comCalSt_Click(u"1");
    view.lisAns_Select(std::size_t{5});
    view.comCalSt_Click(u"");  // no limit: the selection moves to the new entry
    view.lisAns_Select(std::size_t{0});
    view.comCalSt_Click(u"2");
    // The empty entry made 1001 rows. Adding "2 =  2" makes 1002, the oldest goes, and the new
    // entry is the last of 1001, at index 1000, although row 0 was selected before.
    EXPECT_EQ(view.selected(), std::optional<std::size_t>(1000));
    view.lisAns_Select(std::size_t{4000});  // no such row: nothing selected
    EXPECT_EQ(view.selected(), std::nullopt);
}

// The three entries made first keep the indexes 0 to 2 throughout: the loop adds its own entries
// behind them, and the list stays far below its limit.
TEST_F(CalculatorViewTest, CopyPutBackAndDetailsOfTheSelectedEntry) {
    view.comCalSt_Click(u"1+2");
    view.comCalSt_Click(u"1/0");
    view.comCalSt_Click(u"");
    platform.messages.clear();
    struct Row {
        std::size_t row;
        Text copied, input, details, caption;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{0, u"3", u"1+2", u"問題式は\r\n   1+2\r\n計算結果は\r\n   3", kDetailsTitle},
        Row{1, u"<計算できません>", u"1/0",
            u"問題式は\r\n   1/0\r\n計算結果は\r\n   <計算できません>", kDetailsTitle},
        // No "=": the line keeps its text, and the details say there is no formula.
        Row{2, u"", u"kept", kNoFormula, u"ぽこらんvev"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        // This also selects the new entry and shows a report, so the row is selected and the
        // messages are cleared after it, not before.
        view.comCalSt_Click(u"kept");  // a failure keeps its line
        view.lisAns_Select(row.row);
        platform.messages.clear();
        host.changes.clear();
        view.comToClipBoard_Click();
        EXPECT_EQ(platform.clipboard, row.copied);
        view.comIns_Click();
        // Row 2 proves that the line was left alone, since "kept" could not come from its empty
        // entry.
        EXPECT_EQ(view.input(), row.input);
        view.lisAns_DblClick();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, row.details);
        EXPECT_EQ(platform.messages[0].caption, row.caption);
    }
}

TEST_F(CalculatorViewTest, CopyPutBackAndDetailsNeedASelection) {
    view.comCalSt_Click(u"1+2");
    view.lisAns_Select(std::nullopt);
    platform.clipboard = u"before";
    view.comToClipBoard_Click();
    view.comIns_Click();
    view.lisAns_DblClick();
    // One message for each call, in order. The two buttons ask for a selection, while the double
    // click gives the same text as for an entry without a formula.
    EXPECT_EQ(messages(), (std::vector<Text>{kNoSelection, kNoSelection, kNoFormula}));
    EXPECT_EQ(platform.clipboard, u"before");
}

TEST_F(CalculatorViewTest, ReturnOrSpaceOnTheListShowsTheEntryUnderTheKeyboard) {
    EXPECT_FALSE(view.lisAns_KeyDown(CalcKey::Return, std::nullopt));  // an empty list
    view.comCalSt_Click(u"1+2");
    view.comCalSt_Click(u"2*3");
    // False means that the view did nothing with the key and leaves it to the list, which moves
    // its own row.
    EXPECT_FALSE(view.lisAns_KeyDown(CalcKey::Up, std::size_t{0}));
    // The newest entry was selected until here. The row under the keyboard wins over it and
    // becomes the selection.
    EXPECT_TRUE(view.lisAns_KeyDown(CalcKey::Space, std::size_t{0}));
    EXPECT_EQ(view.selected(), std::optional<std::size_t>(0));
    view.lisAns_Select(std::nullopt);
    // With no row under the keyboard, the newest entry.
    EXPECT_TRUE(view.lisAns_KeyDown(CalcKey::Return, std::nullopt));
    EXPECT_EQ(messages(), (std::vector<Text>{u"問題式は\r\n   1+2\r\n計算結果は\r\n   3",
                                             u"問題式は\r\n   2*3\r\n計算結果は\r\n   6"}));
}

// The line and its selection come in as arguments, so the view works on what the window shows at
// that moment. In the second row "xyz" at 2 to 5 gives way to the five characters of "ABS()", and
// the caret goes to 2 + 5 - 1 = 6, just before the closing parenthesis.
TEST_F(CalculatorViewTest, TheFunctionMenuReplacesTheSelectionAndPutsTheCaretInside) {
    struct Row {
        std::size_t index;
        Text line;
        int start, length;
        Text input;
        int caret;
        // The range replaced and the text put there, after the selection was pulled back to the
        // line: start 9 and length 4 in "12" become 2 and 0.
        InputInsert insert;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{2, u"SIN(", 4, 0, u"SIN(COS()", 8, {4, 0, u"COS()"}},
        Row{0, u"1+xyz", 2, 3, u"1+ABS()", 6, {2, 3, u"ABS()"}},
        // A selection past the end is pulled back to the text.
        Row{32, u"12", 9, 4, u"12TAX()", 6, {2, 0, u"TAX()"}},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        host.changes.clear();
        view.m_function_Click(row.index, row.line, row.start, row.length);
        EXPECT_EQ(view.input(), row.input);
        EXPECT_EQ(view.caret(), row.caret);
        EXPECT_EQ(view.lastInsert().start, row.insert.start);
        EXPECT_EQ(view.lastInsert().length, row.insert.length);
        EXPECT_EQ(view.lastInsert().inserted, row.insert.inserted);
        EXPECT_EQ(host.changes,
                  (std::vector<CalcChange>{CalcChange::InputInsert, CalcChange::InputFocus}));
    }
    host.changes.clear();
    view.m_function_Click(35, u"x", 0, 0);  // no such item
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(CalculatorViewTest, LettersTypedInTheFunctionMenuFindTheirEntry) {
    view.m_function_Type(u"t", std::nullopt);
    EXPECT_EQ(view.functionFound(), std::optional<std::size_t>(9));  // タンジェント(TAN)
    // No name begins with "TT": the same letter repeated steps to the next name with that letter
    // after the current entry.
    view.m_function_Type(u"tt", std::size_t{9});
    EXPECT_EQ(view.functionFound(), std::optional<std::size_t>(32));  // 税金(TAX)
    view.m_function_Type(u"q", std::nullopt);
    EXPECT_EQ(view.functionFound(), std::nullopt);
    // A search without a match is reported as well, so the window learns that functionFound() is
    // now empty.
    EXPECT_EQ(host.changes.back(), CalcChange::FunctionFound);
}

// The second argument is the text now in the line. The first Up puts "7" aside before showing the
// newest recorded line, and going Down past that line brings it back.
TEST_F(CalculatorViewTest, UpDownAndEscapeInTheInputLine) {
    view.comCalSt_Click(u"1+2");
    view.comCalSt_Click(u"1/0");
    view.comCalSt_Click(u"");  // not recorded
    EXPECT_TRUE(view.txtInp_KeyDown(CalcKey::Up, u"7"));
    EXPECT_EQ(view.input(), u"1/0");
    EXPECT_TRUE(view.txtInp_KeyDown(CalcKey::Up, u"1/0"));
    EXPECT_EQ(view.input(), u"1+2");
    EXPECT_TRUE(view.txtInp_KeyDown(CalcKey::Down, u"1+2"));
    EXPECT_TRUE(view.txtInp_KeyDown(CalcKey::Down, u"1/0"));
    EXPECT_EQ(view.input(), u"7");  // what was being typed
    EXPECT_TRUE(view.txtInp_KeyDown(CalcKey::Escape, u"7"));
    EXPECT_EQ(view.input(), u"");
    EXPECT_FALSE(view.txtInp_KeyDown(CalcKey::Other, u"x"));
    // Return calculates the line as shown, and the line still sees the key.
    EXPECT_FALSE(view.txtInp_KeyDown(CalcKey::Return, u"2^10"));
    EXPECT_EQ(view.entry(view.entryCount() - 1), u"2^10 =  1024");
}

TEST_F(CalculatorViewTest, TheAnswersComeBackInTheNextWindowAfterTheGraph) {
    view.comCalSt_Click(u"1+2");
    view.comCalSt_Click(u"5*5");
    view.lisAns_Select(std::size_t{0});
    engine.run(u"[SET/NKALO/CalFormat/0.00]");
    // Hands the entries and the selection to the session, from which the next view's Form_Load
    // takes them.
    view.comGrafu_Click();
    EXPECT_EQ(host.graphs, 1);

    // A second host keeps the new view's changes apart from those of the old one.
    RecordingHost nextHost;
    CalculatorView next(gate, engine, session, nextHost);
    next.Form_Load();
    EXPECT_EQ(std::vector<Text>(next.entries().begin(), next.entries().end()),
              (std::vector<Text>{u"1+2 =  3", u"5*5 =  25"}));
    EXPECT_EQ(next.selected(), std::optional<std::size_t>(0));
    EXPECT_EQ(next.input(), u"");
    // Loading the second view undid the "0.00" set above, although both views share one engine.
    EXPECT_EQ(engine.run(u"[GET/NKALO/CalFormat]").text, u"NKALO");
    // The entries are announced before the selection, which is an index into them.
    EXPECT_EQ(nextHost.changes, (std::vector<CalcChange>{CalcChange::Input, CalcChange::Entries,
                                                         CalcChange::Selection}));
    // The history lives in the session too, so a new view can step back through lines entered in
    // the old one.
    EXPECT_TRUE(next.txtInp_KeyDown(CalcKey::Up, u""));
    EXPECT_EQ(next.input(), u"5*5");
}

TEST_F(CalculatorViewTest, TheHelpOpensTheGuideElseTheReadme) {
    platform.build.programFolder = fromUtf8(platform.root.string());
    // Only the readme exists, so the guide fails to open first, and that failure must not show a
    // message.
    platform.writeFile("readme.txt", "r");
    view.m_help_help_Click();
    EXPECT_EQ(platform.opened, std::vector<Text>{platform.build.programFolder + u"/readme.txt"});
    EXPECT_TRUE(platform.messages.empty());
    // Neither opens: the second one's report.
    platform.openResult = false;
    view.m_help_help_Click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find(u"エラー番号 34："), Text::npos);
}

TEST_F(CalculatorViewTest, TheWindowIsToldToCloseOpenTheAboutBoxOrSwitch) {
    view.comExit_Click();
    view.m_file_exit_Click();
    view.m_help_version_Click();
    // The button and the menu item both close the window through the same host call.
    EXPECT_EQ(host.closes, 2);
    EXPECT_EQ(host.abouts, 1);
    EXPECT_EQ(host.graphs, 0);
}

TEST_F(CalculatorViewTest, TheResizeDocksThePanelAndGivesTheListWhatIsLeft) {
    view.Form_Resize();
    // 5000 × 2000 pixels; the panel 1485 twips = 99 pixels, the gap 3, the line 25.
    EXPECT_EQ(view.place(CalcControl::Picture1), (Box{4901, 0, 99, 2000}));
    // The list asked for 2000 - 25 - 3 = 1972 takes 1968, whole rows of 16.
    EXPECT_EQ(view.place(CalcControl::lisAns), (Box{3, 3, 4898, 1968}));
    // The line starts below the height the list really took: 3 + 1968 = 1971. Its width is the
    // list's, 5000 - 99 - 3 = 4898.
    EXPECT_EQ(view.place(CalcControl::txtInp), (Box{3, 1971, 4898, 25}));
    EXPECT_EQ(host.changes.back(), CalcChange::Places);
    // Too small a window: the steps that would need a size below zero keep theirs.
    host.inner = {20, 10};
    view.Form_Resize();
    // The list would need a width of 20 - 99 - 3 = -82 and a height of 10 - 25 - 3 = -18, so it
    // keeps its earlier box. The panel has no such limit on its left edge and goes to 20 - 99 =
    // -79.
    EXPECT_EQ(view.place(CalcControl::lisAns), (Box{3, 3, 4898, 1968}));
    EXPECT_EQ(view.place(CalcControl::txtInp), (Box{3, 1971, 4898, 25}));
    EXPECT_EQ(view.place(CalcControl::Picture1), (Box{-79, 0, 99, 10}));
    // An input line of the window's own height: the list gives it the room.
    host.inner = {5000, 2000};
    host.input = 44;
    view.Form_Resize();
    // 2000 - 44 - 3 = 1953, rounded down to whole rows of 16 gives 1952, and the line follows at 3
    // + 1952 = 1955.
    EXPECT_EQ(view.place(CalcControl::lisAns), (Box{3, 3, 4898, 1952}));
    EXPECT_EQ(view.place(CalcControl::txtInp), (Box{3, 1955, 4898, 44}));
}

// The hook runs while the message of the formula is showing, and clicks again as a user could if
// the toolkit still delivered events.
TEST_F(CalculatorViewTest, NothingStartsWhileADialogIsOpen) {
    std::vector<std::size_t> inside;
    platform.duringDialog = [&] {
        view.comCalSt_Click(u"2+2");
        inside.push_back(view.entryCount());
    };
    view.comCalSt_Click(u"[MSG/a]1");
    // One element shows that the hook ran once. Its zero shows that the inner click added nothing,
    // and that the outer entry is added only after the dialog is done.
    EXPECT_EQ(inside, std::vector<std::size_t>{0});
    // The inner click is dropped, not put off: "2+2" does not turn up after the dialog either.
    EXPECT_EQ(std::vector<Text>(view.entries().begin(), view.entries().end()),
              std::vector<Text>{u"[CAL/[MSG/a]1] =  1"});
}

}  // namespace
}  // namespace nk::ui
