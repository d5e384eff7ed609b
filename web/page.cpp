// The module's side of the page: one Page holds the engine, the calculator
// window's view and, while it is open, the graph window's. The page's script
// (pokoran-page.js) reaches it through four entry points:
//   pk_new / pk_delete  the page's handle (a new one may keep an old one's files)
//   pk_tables           the names and fixed tables the script works from
//   pk_event            one event of a window, named by its row of that window's
//                       table of events, with a text and three numbers
//   pk_file             a file the user gave the page
// and the module answers, and tells what changed, through one callback,
// nk_js_state(window, item, texts, numbers, bytes), which the script only
// reads. No call comes into the module while it is handling one: an event that
// arrives while an event is handled or a run or a dialog is under way is
// refused (-1), whatever the browser does in between: also while a message or
// an input box of the page holds a run, whose event then ends once the box is
// closed (the script waits for it through Module.pk.whenDone).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/shown_text.h"
#include "graph/view.h"
#include "nkalo/nkalo.h"
#include "pictures/raster.h"
#include "pictures/svg.h"
#include "platform/browser/browser_platform.h"
#include "rules/calculator_view.h"
#include "rules/gate.h"
#include "rules/help.h"
#include "rules/kept_session.h"
#include "rules/places.h"
#include "texts/about.h"
#include "texts/captions.h"

#ifndef POKORAN_CONTACT
#define POKORAN_CONTACT ""
#endif

namespace {

// A text handed to the script: where its units are and how many.
struct Piece {
    const char16_t* data;
    int length;
};
static_assert(sizeof(Piece) == 8, "the script reads a piece as two 32-bit words");

}  // namespace

// clang-format off
EM_JS(void, nk_js_state, (int window, int item, const Piece* texts, int textCount,
                          const double* numbers, int numberCount, const char* bytes, int byteCount), {
    Module.pk.state(window, item, texts, textCount, numbers, numberCount, bytes, byteCount);
});
// A size the module needs of the page, in CSS pixels (which: 0 width, 1 height).
EM_JS(int, nk_js_inner_size, (int window, int which), { return Module.pk.innerSize(window, which); });
EM_JS(int, nk_js_label_size, (int control, int which), {
    return Module.pk.labelSize(control, which);
});
// On a touch screen the graph window's strips wrap their controls onto rows a
// finger can use, and the input line is taller: their sizes (twips, CSS pixels)
// given the designed ones.
EM_JS(int, nk_js_strip_depth, (int strip, int designed), {
    return Module.pk.stripDepth(strip, designed);
});
EM_JS(int, nk_js_input_height, (int designed), { return Module.pk.inputHeight(designed); });
// How many lines and columns the error label's area shows (which 0: lines, 1: columns).
EM_JS(int, nk_js_error_room, (int which), { return Module.pk.errorRoom(which); });
// Whether a text, wrapped as the error label wraps it, fits the drawing area.
EM_JS(int, nk_js_error_fits, (const char16_t* text, int textLen), {
    return Module.pk.errorFits(Module.pk.text(text, textLen)) ? 1 : 0;
});
// How the script waits for an event whose run a dialog has put aside: the
// promise of its result once the run has ended.
EM_JS(void, nk_js_bridge, (), { Module.pk.whenDone = () => Asyncify.whenDone(); });
// The drawing area's canvas: its size in device pixels and device pixels to a
// CSS pixel (which 0, 1, 2), a wipe, and whole device pixels set in a colour.
EM_JS(double, nk_js_canvas, (int which), { return Module.pk.canvasSize(which); });
EM_JS(void, nk_js_wipe, (), { Module.pk.wipe(); });
EM_JS(void, nk_js_fill, (int x, int y, int width, int height, int r, int g, int b), {
    Module.pk.fill(x, y, width, height, r, g, b);
});
// clang-format on

namespace nk::web {

class Page;

using ui::CalcChange;
using ui::CalcKey;
using ui::EngineGate;
using ui::graph::Control;
using ui::graph::GraphView;

// The page's windows, and what the script is told besides them.
enum class Window : int { Page, Fmain, F_GRAFU, frmAbout, Files, Tables };
constexpr const char* kWindowNames[] = {"Page", "Fmain", "F_GRAFU", "frmAbout", "Files", "Tables"};
static_assert(std::size(kWindowNames) == static_cast<int>(Window::Tables) + 1);

namespace {

// What the script is told, gathered and handed over in one callback.
struct State {
    std::vector<Text> texts;
    std::vector<double> numbers;
    std::string bytes;

    State& text(Text t) {
        texts.push_back(std::move(t));
        return *this;
    }
    State& number(double n) {
        numbers.push_back(n);
        return *this;
    }
    State& rect(int left, int top, int width, int height) {
        numbers.insert(numbers.end(), {double(left), double(top), double(width), double(height)});
        return *this;
    }
    void send(Window w, int item) const {
        std::vector<Piece> pieces;
        pieces.reserve(texts.size());
        for (const Text& t : texts) pieces.push_back({t.data(), static_cast<int>(t.size())});
        nk_js_state(static_cast<int>(w), item, pieces.data(), static_cast<int>(pieces.size()),
                    numbers.data(), static_cast<int>(numbers.size()), bytes.data(),
                    static_cast<int>(bytes.size()));
    }
};

// The drawing area is the page's canvas, set in whole device pixels by the
// rule the PNG picture follows: the page's curve is the desktop's, without
// the browser's smoothing. The pen lives here.
class PageCanvas : public ui::graph::Canvas {
  public:
    void wipe() override {
        // Each layout wipes once it has sized the canvas.
        width_ = std::max(1, static_cast<int>(nk_js_canvas(0)));
        height_ = std::max(1, static_cast<int>(nk_js_canvas(1)));
        scale_ = std::max(1.0, nk_js_canvas(2));
        nk_js_wipe();
    }
    void setPenWidth(int pixels) override { pen_ = pixels; }
    void setPenStyle(ui::graph::PenStyle s) override { style_ = s; }
    int penWidth() const override { return pen_; }
    void line(double x1, double y1, double x2, double y2) override {
        if (const auto m =
                ui::graph::lineMark(px(x1), py(y1), px(x2), py(y2), pen(), style_, width_, height_))
            set(*m, ui::graph::kForeground);
    }
    void dot(float x, float y, ui::graph::Rgb c) override {
        if (const auto m = ui::graph::dotMark(
                px(static_cast<double>(x)), py(static_cast<double>(y)), pen(), c, width_, height_))
            set(*m, c);
    }

  private:
    // Logical 0..10000 to the first and the last device pixel, as the picture maps them.
    double px(double x) const { return x / 10000 * (width_ - 1); }
    double py(double y) const { return (10000 - y) / 10000 * (height_ - 1); }
    // The pen in device pixels.
    int pen() const { return std::max(1, static_cast<int>(std::lround(pen_ * scale_))); }
    void set(const ui::graph::Mark& m, ui::graph::Rgb c) const {
        ui::graph::rasterMark(m, 0, 0, [c](int x0, int y0, int x1, int y1) {
            nk_js_fill(x0, y0, x1 - x0, y1 - y0, c.r, c.g, c.b);
        });
    }

    int pen_ = 1;
    int width_ = 1, height_ = 1;
    double scale_ = 1;
    ui::graph::PenStyle style_ = ui::graph::PenStyle::Solid;
};

// What the calculator window asks of the page besides its changes, told to
// the script after the event that asked (it opens and closes windows, which
// are events of their own).
enum class CalcAction : int {
    exitProgram = ui::kCalcChangeCount,
    showGraph,
    closeWindow,
    showAbout
};
constexpr const char* kCalcActionNames[] = {"exitProgram", "showGraph", "closeWindow", "showAbout"};

// A row of a window's table of events: its name, and what it does with the
// event's text and numbers; its result goes back to the script.
struct Event {
    const char* name;
    double (*run)(Page& p, const Text& text, double a, double b, double c);
};

std::optional<std::size_t> row(double n) {
    if (!(n >= 0)) return std::nullopt;
    return static_cast<std::size_t>(n);
}

}  // namespace

class Page {
  public:
    explicit Page(const Text& folder)
        : platform_(folder),
          gate_(platform_),
          engine_(gate_),
          calc_(gate_, engine_, session_, calcHost_),
          graphHelp_(gate_, engine_) {}

    // Handling an event, or a run or a dialog under way: nothing may come in.
    bool busy() const { return handling_ || gate_.busy(); }
    class Handling {
      public:
        explicit Handling(Page& p) : p_(p) { p_.handling_ = true; }
        ~Handling() { p_.handling_ = false; }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

      private:
        Page& p_;
    };

    BrowserPlatform& platform() { return platform_; }
    EngineGate& gate() { return gate_; }
    Nkalo& engine() { return engine_; }
    ui::CalculatorView& calc() { return calc_; }
    ui::CalculatorSession& session() { return session_; }
    GraphView* graph() { return graph_.get(); }
    ui::HelpStarter& graphHelp() { return graphHelp_; }

    void tables();
    void files() {
        State s;
        for (Text& n : platform_.files().names()) s.text(std::move(n));
        s.send(Window::Files, 0);
    }

    void openGraph(int width, int height) {
        graph_.reset();
        graphHost_.inner = {width, height};
        graph_ = std::make_unique<GraphView>(gate_, engine_, canvases_, graphHost_);
        for (int c = 0; c < ui::graph::kControlCount; ++c)
            graphHost_.changed(static_cast<Control>(c));
        graph_->Form_Load();
        graph_->windowResized();  // the window's first show lays it out
    }
    void closeGraph() { graph_.reset(); }
    // The graph as the picture the desktop's 画像を保存… and nkalo --plot write,
    // as SVG: the script makes the PNG the page downloads.
    std::string graphPicture() const {
        return graph_ ? ui::graph::svgPicture(*graph_, picture_) : std::string();
    }
    // Up to n ticks, each to its end, while the timer runs: how many ran.
    int runTicks(double n) {
        graphHost_.holdLabel();
        int ran = 0;
        while (ran < n && graph_ && graph_->timerRunning()) {
            graph_->TimDrow_Timer();
            ++ran;
        }
        graphHost_.releaseLabel();
        return ran;
    }
    void resizeGraph(int width, int height) {
        graphHost_.inner = {width, height};
        if (!graph_) return;
        // As the window's resize does: the strips docked anew, then the layout.
        graphHost_.changed(Control::Picture5);
        graph_->windowResized();
    }

  private:
    // The calculator window as the page shows it.
    class CalcHost : public ui::CalculatorHost {
      public:
        explicit CalcHost(Page& p) : p_(p) {}
        ui::CalcSize innerSize() const override {
            return {nk_js_inner_size(static_cast<int>(Window::Fmain), 0),
                    nk_js_inner_size(static_cast<int>(Window::Fmain), 1)};
        }
        int inputHeight(int designed) const override { return nk_js_input_height(designed); }
        ui::CalcSize pixels(ui::CalcSize t) const override {
            return {ui::graph::pixels(t.width), ui::graph::pixels(t.height)};
        }
        void changed(CalcChange c) override;
        void exitProgram() override { act(CalcAction::exitProgram); }
        void showGraph() override { act(CalcAction::showGraph); }
        void closeWindow() override { act(CalcAction::closeWindow); }
        void showAbout() override { act(CalcAction::showAbout); }

      private:
        static void act(CalcAction a) { State{}.send(Window::Fmain, static_cast<int>(a)); }
        Page& p_;
    };
    // The graph window as the page shows it.
    class GraphPageHost : public ui::graph::GraphHost {
      public:
        explicit GraphPageHost(Page& p) : p_(p) {}
        ui::graph::Size inner{};
        ui::graph::Size innerSize() const override { return inner; }
        ui::graph::Size labelSize(Control label) const override {
            return {nk_js_label_size(static_cast<int>(label), 0),
                    nk_js_label_size(static_cast<int>(label), 1)};
        }
        int stripDepth(Control strip, int designed) const override {
            return nk_js_strip_depth(static_cast<int>(strip), designed);
        }
        void changed(Control c) override;
        // While a batch of ticks runs, a failing point's report (which names its
        // x) is fitted to the area once, after the batch, not once a tick.
        void holdLabel() { holding_ = true; }
        void releaseLabel() {
            holding_ = false;
            const bool due = std::exchange(labelDue_, false);
            if (due && p_.graph_) changed(Control::Laberr);
        }

      private:
        Page& p_;
        bool holding_ = false, labelDue_ = false;
    };

    BrowserPlatform platform_;
    EngineGate gate_;
    Nkalo engine_;
    ui::CalculatorSession session_;
    CalcHost calcHost_{*this};
    ui::CalculatorView calc_;
    ui::HelpStarter graphHelp_;
    PageCanvas canvas_;
    // The picture kept beside the canvas, one cycle's dots however long it plots.
    ui::graph::SvgCanvas picture_{ui::graph::pixels(GraphView::designedArea().width),
                                  ui::graph::pixels(GraphView::designedArea().height),
                                  ui::graph::SvgCanvas::Repeats::Dropped};
    ui::graph::CanvasPair canvases_{canvas_, picture_};
    GraphPageHost graphHost_{*this};
    std::unique_ptr<GraphView> graph_;
    bool handling_ = false;
};

void Page::CalcHost::changed(CalcChange c) {
    State s;
    const ui::CalculatorView& v = p_.calc_;
    switch (c) {
        case CalcChange::Input: s.text(v.input()); break;
        case CalcChange::InputInsert:
            s.text(v.lastInsert().inserted).text(v.input());
            s.number(v.lastInsert().start).number(v.lastInsert().length).number(v.caret());
            break;
        case CalcChange::Entries:
            // Each entry whole (the list keeps it for copying and dragging) and as shown.
            for (std::size_t i = 0; i < v.entryCount(); ++i)
                s.text(v.entry(i)).text(v.shownEntry(i));
            break;
        case CalcChange::EntryAdded:
            s.text(v.entries().back()).text(v.shownEntry(v.entryCount() - 1));
            break;
        case CalcChange::Selection: s.number(v.selected() ? double(*v.selected()) : -1); break;
        case CalcChange::Places:
            for (const ui::CalcControl p :
                 {ui::CalcControl::lisAns, ui::CalcControl::txtInp, ui::CalcControl::Picture1}) {
                const ui::Box b = v.place(p);
                s.rect(b.left, b.top, b.width, b.height);
            }
            break;
        case CalcChange::FunctionFound:
            s.number(v.functionFound() ? double(*v.functionFound()) : -1);
            break;
        case CalcChange::InputFocus:
        case CalcChange::OldestRemoved: break;
    }
    s.send(Window::Fmain, static_cast<int>(c));
}

void Page::GraphPageHost::changed(Control c) {
    State s;
    const GraphView& g = *p_.graph_;
    const auto rect = [&s](const ui::graph::Rect& r) { s.rect(r.left, r.top, r.width, r.height); };
    switch (c) {
        case Control::T_Left:
        case Control::T_Width:
        case Control::T_Right:
        case Control::T_TOP:
        case Control::T_SITA:
        case Control::T_height:
        case Control::T_kankaku:
        case Control::TexSiki: s.text(g.text(c)); break;
        case Control::L_X_MIN:
        case Control::L_X_MAX:
        case Control::L_Y_MAX:
        case Control::L_Y_MIN:
            // With the drawing area's description, which names the ranges the labels show.
            s.text(g.text(c)).rect(g.geometry(c).left, g.geometry(c).top, 0, 0);
            s.text(g.areaDescription());
            break;
        case Control::Laberr: {
            if (holding_) {
                labelDue_ = true;
                return;
            }
            // What fits the area of a long report, wrapped (the view keeps it whole).
            s.text(shortenToArea(
                g.errorText(), nk_js_error_room(0), nk_js_error_room(1),
                [](const Text& t) { return nk_js_error_fits(t.data(), size(t)) != 0; }));
            rect(g.geometry(c));
            s.number(g.errorVisible() ? 1 : 0);
            break;
        }
        case Control::HScroll1:
        case Control::VScroll1: {
            const ui::graph::ScrollBar& b = g.bar(c);
            s.number(b.min).number(b.max).number(b.largeChange).number(b.value);
            break;
        }
        case Control::Check1:
        case Control::chkErr:
        case Control::MnuMrbPaint:
        case Control::MnuMrbtvX:
        case Control::MnuMrbtvY:
        case Control::MnuMrbtvZiku:
        case Control::MnuMrbtvSiki: s.number(g.checked(c) ? 1 : 0); break;
        case Control::Picture5:
        case Control::Picture1:
        case Control::Picture2:
        case Control::Picture3:
            // The strips are docked together: each one's visibility and place.
            for (const Control strip :
                 {Control::Picture5, Control::Picture1, Control::Picture2, Control::Picture3}) {
                s.number(g.stripVisible(strip) ? 1 : 0);
                rect(g.stripPlace(strip));
            }
            break;
        case Control::PicVal: rect(g.geometry(c)); break;
        // A screen reader hears the chart's description, as on the desktop.
        case Control::PicDrow:
            rect(g.geometry(c));
            s.text(g.areaDescription());
            break;
        case Control::TimDrow: s.number(g.timerRunning() ? 1 : 0); break;
    }
    s.send(Window::F_GRAFU, static_cast<int>(c));
}

namespace {

double done() { return 0; }

Control control(double c) {
    return static_cast<Control>(std::clamp(static_cast<int>(c), 0, ui::graph::kControlCount - 1));
}

CalcKey key(double k) {
    return static_cast<CalcKey>(
        std::clamp(static_cast<int>(k), 0, static_cast<int>(CalcKey::Other)));
}

// Each window's events, by the names of the handlers they run.
// clang-format off
constexpr Event kPageEvents[] = {
    // For the page's tests and whoever scripts the page: the same engine.
    {"run", [](Page& p, const Text& t, double, double, double) {
        const RunResult r = p.engine().run(t);
        State s;
        s.text(r.text).text(r.report).number(r.failed ? 1 : 0);
        for (const int e : r.errors) s.number(e);
        s.send(Window::Page, 0);
        return done();
    }},
    {"calculate", [](Page& p, const Text& t, double, double, double) {
        const ui::CalcResult r = ui::Calculator(p.engine()).calculate(t);
        State{}.text(r.entry).text(r.report).number(static_cast<int>(r.kind)).send(Window::Page, 1);
        return done();
    }},
    // What the calculator keeps, for the browser's storage (read back at the start).
    {"keptSession", [](Page& p, const Text&, double, double, double) {
        const ui::CalculatorView& v = p.calc();
        State{}.text(ui::writeKept(ui::keptSession(v.entries(), v.selected(), p.session())))
            .send(Window::Page, 2);
        return done();
    }},
    // 1 when the text was one the page kept, 0 (nothing restored) otherwise.
    {"restoreSession", [](Page& p, const Text& t, double, double, double) {
        auto kept = ui::readKept(t);
        if (!kept) return 0.0;
        ui::restoreKept(std::move(*kept), p.session());
        return 1.0;
    }},
    // What the user copied or pasted in the page is what the page's copy holds.
    {"noteClipboard", [](Page& p, const Text& t, double, double, double) {
        p.platform().noteClipboard(t);
        return done();
    }},
};

constexpr Event kCalcEvents[] = {
    {"Form_Load", [](Page& p, const Text&, double, double, double) { p.calc().Form_Load(); return done(); }},
    {"Form_Resize", [](Page& p, const Text&, double, double, double) { p.calc().Form_Resize(); return done(); }},
    {"comCalSt_Click", [](Page& p, const Text& line, double, double, double) {
        p.calc().comCalSt_Click(line);
        return done();
    }},
    {"txtInp_KeyDown", [](Page& p, const Text& line, double k, double, double) {
        return p.calc().txtInp_KeyDown(key(k), line) ? 1.0 : 0.0;
    }},
    {"comToClipBoard_Click", [](Page& p, const Text&, double, double, double) {
        p.calc().comToClipBoard_Click();
        return done();
    }},
    {"comIns_Click", [](Page& p, const Text&, double, double, double) { p.calc().comIns_Click(); return done(); }},
    {"comGrafu_Click", [](Page& p, const Text&, double, double, double) { p.calc().comGrafu_Click(); return done(); }},
    {"comExit_Click", [](Page& p, const Text&, double, double, double) { p.calc().comExit_Click(); return done(); }},
    {"m_file_exit_Click", [](Page& p, const Text&, double, double, double) {
        p.calc().m_file_exit_Click();
        return done();
    }},
    {"lisAns_Select", [](Page& p, const Text&, double r, double, double) {
        p.calc().lisAns_Select(row(r));
        return done();
    }},
    {"lisAns_DblClick", [](Page& p, const Text&, double, double, double) { p.calc().lisAns_DblClick(); return done(); }},
    {"lisAns_KeyDown", [](Page& p, const Text&, double k, double focused, double) {
        return p.calc().lisAns_KeyDown(key(k), row(focused)) ? 1.0 : 0.0;
    }},
    {"m_function_Click", [](Page& p, const Text& line, double index, double start, double length) {
        if (const auto k = row(index))
            p.calc().m_function_Click(*k, line, static_cast<int>(start), static_cast<int>(length));
        return done();
    }},
    {"m_function_Type", [](Page& p, const Text& typed, double current, double, double) {
        p.calc().m_function_Type(typed, row(current));
        return done();
    }},
    {"m_help_help_Click", [](Page& p, const Text&, double, double, double) { p.calc().m_help_help_Click(); return done(); }},
    {"m_help_version_Click", [](Page& p, const Text&, double, double, double) {
        p.calc().m_help_version_Click();
        return done();
    }},
};

// The graph window's events; those of a closed window do nothing.
template <void (GraphView::*handler)()>
constexpr double (*onGraph)(Page&, const Text&, double, double, double) =
    [](Page& p, const Text&, double, double, double) {
        if (GraphView* g = p.graph()) (g->*handler)();
        return done();
    };

constexpr Event kGraphEvents[] = {
    {"Form_Load", [](Page& p, const Text&, double width, double height, double) {
        p.openGraph(static_cast<int>(width), static_cast<int>(height));
        return done();
    }},
    {"Form_Unload", [](Page& p, const Text&, double, double, double) { p.closeGraph(); return done(); }},
    {"resized", [](Page& p, const Text&, double width, double height, double) {
        p.resizeGraph(static_cast<int>(width), static_cast<int>(height));
        return done();
    }},
    {"setText", [](Page& p, const Text& t, double c, double, double) {
        if (GraphView* g = p.graph()) g->setText(control(c), t);
        return done();
    }},
    {"setBarValue", [](Page& p, const Text&, double c, double value, double) {
        if (GraphView* g = p.graph()) g->setBarValue(control(c), static_cast<int>(value));
        return done();
    }},
    {"setChecked", [](Page& p, const Text&, double c, double on, double) {
        if (GraphView* g = p.graph()) g->setChecked(control(c), on != 0);
        return done();
    }},
    {"ComCul_Click", onGraph<&GraphView::ComCul_Click>},
    {"ComAutoSize_Click", onGraph<&GraphView::ComAutoSize_Click>},
    {"MnuMrbCal_Click", onGraph<&GraphView::MnuMrbCal_Click>},
    {"MnuMrbPaint_Click", onGraph<&GraphView::MnuMrbPaint_Click>},
    {"MnuMrbtvAllToolTrue_Click", onGraph<&GraphView::MnuMrbtvAllToolTrue_Click>},
    {"MnuMrbtvAllToolFalse_Click", onGraph<&GraphView::MnuMrbtvAllToolFalse_Click>},
    // index: X, Y, 軸値, 式
    {"MnuMrbtv_Click", [](Page& p, const Text&, double index, double, double) {
        if (GraphView* g = p.graph(); g && index >= 0 && index < 4)
            g->toolItem_Click(static_cast<ui::graph::Tool>(static_cast<int>(index)));
        return done();
    }},
    {"MnuMrbSampleGrafu_Click", [](Page& p, const Text&, double index, double, double) {
        if (GraphView* g = p.graph()) g->MnuMrbSampleGrafu_Click(static_cast<int>(index));
        return done();
    }},
    {"PicDrow_MouseMove", [](Page& p, const Text&, double buttons, double x, double y) {
        if (GraphView* g = p.graph()) g->PicDrow_MouseMove(static_cast<int>(buttons), x, y);
        return done();
    }},
    // key: the row of the key in the table viewKeys
    {"PicDrow_KeyDown", [](Page& p, const Text&, double key, double, double) {
        if (GraphView* g = p.graph();
            g && key >= 0 && key < static_cast<double>(std::size(ui::graph::kViewKeyNames)))
            g->PicDrow_KeyDown(static_cast<ui::graph::ViewKey>(static_cast<int>(key)));
        return done();
    }},
    // 1 when the pop-up menu opens for the button released.
    {"PicDrow_MouseUp", [](Page&, const Text&, double button, double, double) {
        return GraphView::PicDrow_MouseUp(static_cast<int>(button)) ? 1.0 : 0.0;
    }},
    {"PicVal_MouseUp", [](Page& p, const Text&, double button, double x, double y) {
        if (GraphView* g = p.graph()) g->PicVal_MouseUp(static_cast<int>(button), x, y);
        return done();
    }},
    // Up to n ticks, each to its end, while the timer runs: how many ran.
    {"TimDrow_Timer", [](Page& p, const Text&, double n, double, double) {
        return double(p.runTicks(n));
    }},
    // 画像を保存: the picture, for the script to download as PNG.
    {"MnuMrbSaveImage_Click", [](Page& p, const Text&, double, double, double) {
        State s;
        s.bytes = p.graphPicture();
        s.send(Window::F_GRAFU, ui::graph::kControlCount);
        return done();
    }},
    // F1: the calculator's help document.
    {"help", [](Page& p, const Text&, double, double, double) {
        const Text report = p.graphHelp().start();
        if (!report.empty()) p.gate().messageBox(report, p.gate().settings().title);
        return done();
    }},
};

constexpr Event kAboutEvents[] = {
    {"cmdSysInfo_Click", [](Page& p, const Text&, double, double, double) {
        ui::startSystemInfo(p.gate(), nullptr);
        return done();
    }},
};

constexpr Event kFileEvents[] = {
    {"list", [](Page& p, const Text&, double, double, double) { p.files(); return done(); }},
    {"remove", [](Page& p, const Text& name, double, double, double) {
        p.platform().files().remove(name);
        p.files();
        return done();
    }},
    // The file's bytes, to be saved by the browser.
    {"save", [](Page& p, const Text& name, double, double, double) {
        State s;
        if (const std::string* b = p.platform().files().bytes(name)) s.bytes = *b;
        s.text(name).send(Window::Files, 1);
        return done();
    }},
};
// clang-format on

std::span<const Event> eventsOf(Window w) {
    switch (w) {
        case Window::Page: return kPageEvents;
        case Window::Fmain: return kCalcEvents;
        case Window::F_GRAFU: return kGraphEvents;
        case Window::frmAbout: return kAboutEvents;
        case Window::Files: return kFileEvents;
        case Window::Tables: break;
    }
    return {};
}

State placesOf(std::span<const ui::Place> table) {
    State s;
    for (const ui::Place& r : table) {
        s.text(fromUtf8(std::string(r.control)));
        s.rect(r.left, r.top, r.width, r.height);
    }
    return s;
}

}  // namespace

// Each table as its name first, then its rows.
void Page::tables() {
    int item = 0;
    const auto send = [&item](const char* name, State s) {
        s.texts.insert(s.texts.begin(), fromUtf8(name));
        s.send(Window::Tables, item++);
    };
    State windows;
    for (const char* n : kWindowNames) windows.text(fromUtf8(n));
    send("windows", std::move(windows));
    for (int w = 0; w < static_cast<int>(Window::Tables); ++w) {
        State events;
        for (const Event& e : eventsOf(static_cast<Window>(w))) events.text(fromUtf8(e.name));
        send((std::string("events:") + kWindowNames[w]).c_str(), std::move(events));
    }
    State calcItems, graphItems, keys;
    for (const auto& c : ui::kCalcChangeNames) calcItems.text(fromUtf8(c.name));
    for (const char* a : kCalcActionNames) calcItems.text(fromUtf8(a));
    for (const auto& c : ui::graph::kControlNames) graphItems.text(fromUtf8(c.name));
    graphItems.text(u"image");  // the picture 画像を保存 downloads
    for (const char* k : ui::kCalcKeyNames) keys.text(fromUtf8(k));
    State viewKeys;
    for (const char* k : ui::graph::kViewKeyNames) viewKeys.text(fromUtf8(k));
    send("items:Fmain", std::move(calcItems));
    send("items:F_GRAFU", std::move(graphItems));
    send("keys", std::move(keys));
    send("viewKeys", std::move(viewKeys));

    const BuildSettings& s = platform_.settings();
    State texts;
    texts.texts = {u"title",        s.title,
                   u"graphTitle",   ui::graph::kTitle,
                   u"aboutCaption", ui::aboutCaption(s),
                   u"versionLabel", ui::versionLabel(s),
                   u"description",  ui::aboutDescription(fromUtf8(POKORAN_CONTACT))};
    send("texts", std::move(texts));
    State controls;  // name, caption, tooltip: "" for none
    for (const ui::ControlTexts& c : ui::kControlTexts)
        controls.text(fromUtf8(std::string(c.name)))
            .text(c.caption ? c.caption : u"")
            .text(c.tip ? c.tip : u"");
    send("controls", std::move(controls));
    State functions, samples;
    for (const char16_t* e : ui::kFunctionEntries) functions.text(e);
    for (const char16_t* e : ui::graph::kSampleFormulas) samples.text(e);
    send("functions", std::move(functions));
    send("samples", std::move(samples));
    send("places:Fmain", placesOf(ui::kFmainPlaces));
    send("places:frmAbout", placesOf(ui::kAboutPlaces));
    send("places:F_GRAFU", placesOf(ui::kGrafuPlaces));
    send("units", State{}.number(ui::graph::kTwipsPerPixel).number(calc_.inputLimit()));
}

}  // namespace nk::web

using nk::Text;
using nk::web::Page;
using nk::web::Window;

extern "C" {

// A page on an engine of its own; the files of `previous` (when given) stay the
// page's, as a new start of the program finds them.
EMSCRIPTEN_KEEPALIVE Page* pk_new(const char16_t* folder, int length, Page* previous) {
    nk_js_bridge();
    auto* p = new Page(Text(folder, static_cast<std::size_t>(length)));
    if (previous) p->platform().files() = std::move(previous->platform().files());
    return p;
}

// -1 for a page that is handling an event (a dialog may hold its run): it stays.
EMSCRIPTEN_KEEPALIVE int pk_delete(Page* p) {
    if (p->busy()) return -1;
    delete p;
    return 0;
}

EMSCRIPTEN_KEEPALIVE int pk_tables(Page* p) {
    if (p->busy()) return -1;
    const Page::Handling handling(*p);
    p->tables();
    return 0;
}

// The event's result (0 when it has none), or -1 when it was refused.
EMSCRIPTEN_KEEPALIVE double pk_event(Page* p, int window, int event, const char16_t* text,
                                     int length, double a, double b, double c) {
    if (p->busy() || window < 0 || window >= static_cast<int>(Window::Tables)) return -1;
    const std::span<const nk::web::Event> events = nk::web::eventsOf(static_cast<Window>(window));
    if (event < 0 || static_cast<std::size_t>(event) >= events.size()) return -1;
    const Page::Handling handling(*p);
    return events[static_cast<std::size_t>(event)].run(
        *p, Text(text, static_cast<std::size_t>(std::max(length, 0))), a, b, c);
}

// A file the user gave the page, in place of one of its name; the list follows.
// 1 when it is the page's, 0 for a name that cannot name a file of its folder.
EMSCRIPTEN_KEEPALIVE int pk_file(Page* p, const char16_t* name, int nameLength, const char* bytes,
                                 int byteCount) {
    if (p->busy()) return -1;
    const Page::Handling handling(*p);
    const bool put = p->platform().files().put(
        Text(name, static_cast<std::size_t>(std::max(nameLength, 0))),
        std::string(bytes, static_cast<std::size_t>(std::max(byteCount, 0))));
    p->files();
    return put ? 1 : 0;
}

}  // extern "C"
