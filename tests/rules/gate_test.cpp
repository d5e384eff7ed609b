// The gate between the engine and the platform: every outward effect counted
// once, a print that did not go out told with its reason, busy while a dialog
// is open.
#include "rules/gate.h"

#include <gtest/gtest.h>

#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"
#include "tests/support/row.h"

namespace nk::ui {
namespace {

// Puts an EngineGate over a recording platform and checks it both through an engine that runs
// texts and by direct calls. The two tables build a new platform and gate for each row, so counts
// and recorded messages never carry over. What holds during a dialog is seen from inside it,
// through the callback the platform runs while a dialog is open.
TEST(Gate, CountsEveryEffectOfARunOnce) {
    struct Row {
        Text text;
        std::uint64_t effects;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"[CAL/1+2]", 0},
        Row{u"[GET/WIN/CLIPBOARD]", 0},
        Row{u"[MSG/a]", 1},
        Row{u"[INPUTBOX/q/c/i/f]", 1},
        Row{u"[PRINT/p]", 1},
        Row{u"[SET/WIN/CLIPBOARD/x]", 1},
        Row{u"[HIDE/intFileRun/doc.txt]", 1},
        // Nothing was started: nothing reached outside.
        Row{u"[HIDE/intFileRun/none.txt]", 0},
        Row{u"[MSG/a][PRINT/p][MSG/b]", 3},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        test::FakePlatform platform;
        // With openResult unset, an open succeeds exactly when the path exists, so this file makes
        // the doc.txt row count 1 while none.txt counts 0.
        platform.writeFile("doc.txt", "x");
        EngineGate gate(platform);
        Nkalo engine(gate);
        engine.run(u"");
        // The count is taken after an empty run, so anything a first run adds is not charged to
        // the row; the last row must then raise it by exactly 3.
        const std::uint64_t before = gate.effects();
        engine.run(row.text);
        EXPECT_EQ(gate.effects() - before, row.effects);
    }
}

TEST(Gate, APrintThatDidNotGoOutIsToldWithItsReason) {
    struct Row {
        PrintOutcome outcome;
        Text shown;  // empty: no message
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{{}, u""},
        Row{{PrintOutcome::NoPrinter, {}, {}},
            u"既定のプリンターが見つからないため、次の文字列を印刷できませんでした。\r\n印刷する"
            u"行"},
        Row{{PrintOutcome::Failed, u"事務所", {}},
            u"プリンター「事務所」に、次の文字列を印刷できませんでした。\r\n印刷する行"},
        Row{{PrintOutcome::Failed, {}, u"lp: Error - No default destination."},
            u"既定のプリンターに、次の文字列を印刷できませんでした（lp: Error - No default "
            u"destination.）。\r\n印刷する行"},
        Row{{PrintOutcome::NoPrintSupport, {}, u"lp コマンドが見つかりません"},
            u"印刷の機能を読み込めないため、次の文字列を印刷できませんでした（lp "
            u"コマンドが見つかりません）。\r\n印刷する行"},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        test::FakePlatform platform;
        platform.printOutcome = row.outcome;
        EngineGate gate(platform);
        bool busyInside = false;
        // Must be set before the print, since the callback runs only while the message is open.
        platform.duringDialog = [&] { busyInside = gate.busy(); };
        const PrintOutcome o = gate.printLine(u"印刷する行");
        EXPECT_EQ(o.kind, row.outcome.kind);
        // The platform records the line before giving its outcome, so one entry here means one
        // attempt, failed or not.
        EXPECT_EQ(platform.printed, std::vector<Text>{u"印刷する行"});
        if (row.shown.empty()) {
            EXPECT_TRUE(platform.messages.empty());
            continue;
        }
        // Stops the test here if there is no message, before messages[0] is read.
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, row.shown);
        EXPECT_EQ(platform.messages[0].caption, u"ぽこらんvev");
        // The message is a dialog like any other: nothing starts underneath it.
        EXPECT_TRUE(busyInside);
    }
}

TEST(Gate, BusyWhileHeldOrWhileADialogIsOpen) {
    test::FakePlatform platform;
    EngineGate gate(platform);
    std::vector<bool> inside;
    platform.duringDialog = [&] {
        const EngineGate::Hold nested(gate);
        // One entry per dialog, so the two expected values also show that both dialogs ran the
        // callback.
        inside.push_back(gate.busy() && !nested.entered());
    };
    EXPECT_FALSE(gate.busy());
    gate.messageBox(u"a", u"");
    gate.inputBox(u"q", u"", u"");
    EXPECT_EQ(inside, (std::vector<bool>{true, true}));
    {
        const EngineGate::Hold hold(gate);
        EXPECT_TRUE(hold.entered());
        EXPECT_TRUE(gate.busy());
        // A refused hold is destroyed first, then the one that entered; the gate must be free
        // after both.
        const EngineGate::Hold again(gate);
        EXPECT_FALSE(again.entered());
    }
    EXPECT_FALSE(gate.busy());
}

}  // namespace
}  // namespace nk::ui
