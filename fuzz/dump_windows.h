/*
 * Drives both views through a fixed run of events without a screen and writes what they show along
 * the way. A Window bundles a fake platform, gate, engine, view and a Host that answers sizes by
 * fixed rules. The state functions end by emptying the platform's recordings, so a key covers what
 * happened since the state before it. Steps build on the same Window, so changing their order
 * changes the dump. graphBlock finally plots the same formula through nkalo::plotFormula on a
 * second platform.
 */
#pragma once
// The window blocks of the dump: the calculator window's rules and the graph
// window's view, each driven through the events its window forwards.
namespace nk::dump {

namespace calc {

// The calculator window's home, recording what the rules ask of it.
class Host : public ui::CalculatorHost {
  public:
    int exits = 0;
    bool inputChanged = false;
    ui::CalcSize innerSize() const override { return {342, 182}; }
    ui::CalcSize pixels(ui::CalcSize t) const override { return {t.width / 15, t.height / 15}; }
    void changed(ui::CalcChange c) override { inputChanged |= c == ui::CalcChange::Input; }
    void exitProgram() override { ++exits; }
    void showGraph() override {}
    void closeWindow() override {}
    void showAbout() override {}
};

// Members are built in this order and some are handed earlier ones, so the platform must come
// first and the view last.
struct Window {
    test::FakePlatform platform;
    ui::EngineGate gate{platform};
    Nkalo engine{gate};
    ui::CalculatorSession session;
    Host host;
    ui::CalculatorView view{gate, engine, session, host};
};

inline void state(Writer& w, const std::string& key, Window& win) {
    const ui::CalculatorView& v = win.view;
    w.put(key + ".entries", static_cast<long long>(v.entryCount()));
    for (std::size_t i = 0; i < v.entryCount(); ++i) {
        w.put(key + ".entry", v.entry(i));
        w.put(key + ".shown", v.shownEntry(i));
    }
    w.put(key + ".selected", v.selected() ? static_cast<long long>(*v.selected()) : -1);
    w.put(key + ".input", v.input());
    w.put(key + ".ended", win.host.exits > 0 ? 1 : 0);
    w.platform(key, win.platform);
}

}  // namespace calc

inline void calculatorBlock(const Text& input, std::size_t size, unsigned char first, Writer& w) {
    calc::Window win;
    w.root = win.platform.root.string();
    ui::CalculatorView& v = win.view;
    // No state is written after the load, so its effects appear under calc.return.
    v.Form_Load();
    v.comCalSt_Click(input);
    calc::state(w, "calc.return", win);
    // An input that ends the program gets no further steps, just the calc.return lines.
    if (win.host.exits) return;
    v.comToClipBoard_Click();
    calc::state(w, "calc.copy", win);
    v.comIns_Click();
    calc::state(w, "calc.putback", win);
    v.lisAns_DblClick();
    calc::state(w, "calc.details", win);
    // The entry and the two numbers come from the input's bytes, so they repeat from run to run.
    // "1/0" has 3 bytes and begins with 49, giving 49 % 8 = 1 and 3 % 5 = 3. Neither is fitted to
    // the text's length.
    v.m_function_Click(size % ui::kFunctionEntries.size(), v.input(), first % 8,
                       static_cast<int>(size % 5));
    w.put("calc.insert.caret", v.caret());
    calc::state(w, "calc.insert", win);
    win.host.inputChanged = false;
    v.txtInp_KeyDown(ui::CalcKey::Up, u"");
    if (win.host.inputChanged) w.put("calc.up", v.input());
    // A fixed sum last shows whether the input left something behind that alters a plain
    // calculation.
    v.comCalSt_Click(u"1+2");
    calc::state(w, "calc.sum", win);
}

namespace graph {

using ui::graph::Control;

class Host : public ui::graph::GraphHost {
  public:
    // Null until Window's constructor sets it, because the view needs the host to exist first.
    // labelSize must not be called before that.
    const ui::graph::GraphView* view = nullptr;
    int changes = 0;
    ui::graph::Size innerSize() const override { return ui::graph::kDesignedSize; }
    ui::graph::Size labelSize(Control label) const override {
        // A fixed width per character instead of a font's measure: four characters are 360 wide.
        return {static_cast<int>(view->text(label).size()) * 90, 180};
    }
    void changed(Control) override { ++changes; }
};

struct Window {
    test::FakePlatform platform;
    ui::EngineGate gate{platform};
    Nkalo engine{gate};
    ui::graph::RecordingCanvas canvas;
    Host host;
    ui::graph::GraphView view{gate, engine, canvas, host};
    Window() { host.view = &view; }
};

inline std::string rect(const ui::graph::Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width) +
           " " + std::to_string(r.height);
}

inline void state(Writer& w, const std::string& key, Window& win) {
    const ui::graph::GraphView& v = win.view;
    // The keys do not name the control, so lines are told apart by position in these lists.
    for (const Control c :
         {Control::T_Left, Control::T_Width, Control::T_Right, Control::T_TOP, Control::T_SITA,
          Control::T_height, Control::T_kankaku, Control::TexSiki, Control::L_X_MIN,
          Control::L_X_MAX, Control::L_Y_MAX, Control::L_Y_MIN})
        w.put(key + ".text", v.text(c));
    for (const Control c : {Control::L_X_MIN, Control::L_X_MAX, Control::L_Y_MAX, Control::L_Y_MIN,
                            Control::PicVal, Control::PicDrow, Control::Laberr})
        w.put(key + ".place", rect(v.geometry(c)));
    for (const Control c : {Control::HScroll1, Control::VScroll1}) {
        const ui::graph::ScrollBar& b = v.bar(c);
        w.put(key + ".bar", std::to_string(b.min) + " " + std::to_string(b.max) + " " +
                                std::to_string(b.largeChange) + " " + std::to_string(b.value));
    }
    std::string checks;
    for (const Control c :
         {Control::Check1, Control::chkErr, Control::MnuMrbPaint, Control::MnuMrbtvX,
          Control::MnuMrbtvY, Control::MnuMrbtvZiku, Control::MnuMrbtvSiki})
        checks += v.checked(c) ? '1' : '0';
    w.put(key + ".checks", checks);
    w.put(key + ".error", v.errorText());
    w.put(key + ".errorVisible", v.errorVisible() ? 1 : 0);
    w.put(key + ".timer", v.timerRunning() ? 1 : 0);
    w.put(key + ".strSiki", v.strSiki());
    char sweep[64];
    std::snprintf(sweep, sizeof sweep, "%d %.9g", v.intDrowCount(),
                  static_cast<double>(v.sngDrowOffset()));
    w.put(key + ".sweep", std::string(sweep));
    // Unlike the platform's recordings, the canvas is not emptied here, so marks stay until the
    // next wipe.
    w.put(key + ".marks", marks(win.canvas));
    w.platform(key, win.platform);
}

}  // namespace graph

inline void graphBlock(std::string_view in, Writer& w) {
    const auto [autoRange, lines] = fuzz::splitGraphInput(in);

    graph::Window win;
    w.root = win.platform.root.string();
    // The formula reaches the view as the platform's waiting answer, so it must be queued before
    // Form_Load.
    win.platform.answers.push_back(lines[0]);
    win.view.Form_Load();
    graph::state(w, "graph.load", win);
    win.view.windowResized();  // the window's first show
    graph::state(w, "graph.resize", win);
    using graph::Control;
    const Control fields[] = {Control::T_Left, Control::T_Width, Control::T_TOP, Control::T_SITA};
    for (std::size_t i = 0; i < 4; ++i) win.view.setText(fields[i], lines[i + 1]);
    graph::state(w, "graph.fields", win);
    // Ticks are called directly, so no clock sets their number; messages from the whole cycle
    // gather under graph.cycle.
    for (int i = 0; i < ui::graph::kTicksPerCycle; ++i) win.view.TimDrow_Timer();
    graph::state(w, "graph.cycle", win);
    if (autoRange) {
        win.view.ComAutoSize_Click();
        graph::state(w, "graph.auto", win);
    }
    win.view.ComCul_Click();
    win.view.TimDrow_Timer();
    graph::state(w, "graph.redraw", win);
    w.put("graph.changes", win.host.changes);

    // The console's picture of the same formula and ranges.
    test::FakePlatform platform;
    // The second platform has a folder of its own, which would otherwise appear in the dump under
    // its changing name.
    w.root = platform.root.string();
    using A = nkalo::PlotAction;
    std::vector<A> actions = {
        {A::Left, lines[1]}, {A::Width, lines[2]}, {A::Top, lines[3]}, {A::Bottom, lines[4]}};
    if (autoRange) actions.push_back({A::Auto, {}});
    const nkalo::Plot plot = nkalo::plotFormula(platform, lines[0], actions);
    // The hash shows that the picture changed, not where.
    w.put("plot.svg", hex(fnv(1469598103934665603ull, plot.svg.data(), plot.svg.size())));
    w.put("plot.error", plot.errorText);
    w.platform("plot", platform);
}

}  // namespace nk::dump
