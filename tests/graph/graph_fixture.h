#pragma once
// A graph view on a recording canvas and a window that only records, with the
// fake platform answering the formula box.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "graph/view.h"
#include "rules/gate.h"
#include "tests/support/fake_platform.h"

namespace nk::ui::graph::test {

class RecordingHost : public GraphHost {
  public:
    Size inner{10395, 7125};
    std::vector<Control> changes;
    // The text a field or label had when it was reported changed.
    std::vector<std::pair<Control, Text>> texts;

    // Strips a window wraps onto more rows: their depth as the window tells it.
    std::map<Control, int> depths;

    Size innerSize() const override { return inner; }
    int stripDepth(Control strip, int designed) const override {
        const auto d = depths.find(strip);
        return d == depths.end() ? designed : d->second;
    }
    // Labels grow with their text as the window's do: 90 twips a character.
    Size labelSize(Control label) const override {
        return {static_cast<int>(view->text(label).size()) * 90, 180};
    }
    void changed(Control c) override {
        changes.push_back(c);
        if (c <= Control::Laberr) texts.emplace_back(c, view->text(c));
    }
    // The texts `c` was given, in order.
    std::vector<Text> textsOf(Control c) const {
        std::vector<Text> out;
        for (const auto& [k, t] : texts)
            if (k == c) out.push_back(t);
        return out;
    }
    int count(Control c) const {
        int n = 0;
        for (Control x : changes) n += x == c;
        return n;
    }

    const GraphView* view = nullptr;
};

// A window of its own for one row of a table, with the load's range steps done
// (x 0..100, y 0..200) unless told otherwise.
struct FreshView {
    nk::test::FakePlatform platform;
    EngineGate gate{platform};
    Nkalo engine{gate};
    RecordingCanvas canvas;
    RecordingHost host;
    GraphView view{gate, engine, canvas, host};
    explicit FreshView(bool loadRanges = true) {
        host.view = &view;
        if (!loadRanges) return;
        view.HScroll1_Change();
        view.VScroll1_Change();
        view.T_Width_Change();
    }
};

class GraphTest : public ::testing::Test {
  protected:
    // Form_Load's step 3 alone: the state the load computes from the designed texts.
    void loadRanges() {
        view.HScroll1_Change();
        view.VScroll1_Change();
        view.T_Width_Change();
    }
    // The whole load, with `formula` typed into the formula box.
    void load(const Text& formula) {
        platform.answers.push_back(formula);
        view.Form_Load();
    }
    const Text& field(Control c) const { return view.text(c); }

    FreshView fresh{false};
    nk::test::FakePlatform& platform = fresh.platform;
    EngineGate& gate = fresh.gate;
    Nkalo& engine = fresh.engine;
    RecordingCanvas& canvas = fresh.canvas;
    RecordingHost& host = fresh.host;
    GraphView& view = fresh.view;
};

}  // namespace nk::ui::graph::test
