// The module's side of the page. One Page holds the engine, the calculator's
// rules and, while it is open, the graph window's view; the page's script
// (pokoran-page.js) holds the handle pk_new gives and calls the functions below.
// Texts go in as arguments pushed with pk_arg, and come back as the list of
// texts (and numbers) of the last call.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/shown_text.h"
#include "graph/view.h"
#include "nkalo/nkalo.h"
#include "platform/browser/browser_platform.h"
#include "rules/calculator.h"
#include "rules/gate.h"
#include "rules/help.h"
#include "rules/places.h"
#include "texts/about.h"

#ifndef POKORAN_CONTACT
#define POKORAN_CONTACT ""
#endif

// clang-format off
EM_JS(void, nk_js_changed, (int control), { Module.pk.changed(control); });
EM_JS(int, nk_js_label_size, (int control, int height), {
    return Module.pk.labelSize(control, height);
});
EM_JS(void, nk_js_wipe, (), { Module.pk.wipe(); });
EM_JS(void, nk_js_line, (double x1, double y1, double x2, double y2, int width, int style), {
    Module.pk.line(x1, y1, x2, y2, width, style);
});
EM_JS(void, nk_js_dot, (double x, double y, int width, int r, int g, int b), {
    Module.pk.dot(x, y, width, r, g, b);
});
// clang-format on

namespace nk::web {

using ui::graph::Control;
using ui::graph::GraphView;

namespace {

// The drawing area is the page's canvas; the pen lives here.
class PageCanvas : public ui::graph::Canvas {
  public:
    void wipe() override { nk_js_wipe(); }
    void setPenWidth(int pixels) override { width_ = pixels; }
    void setPenStyle(ui::graph::PenStyle style) override { style_ = style; }
    int penWidth() const override { return width_; }
    void line(double x1, double y1, double x2, double y2) override {
        nk_js_line(x1, y1, x2, y2, width_, static_cast<int>(style_));
    }
    void dot(float x, float y, ui::graph::Rgb c) override {
        nk_js_dot(static_cast<double>(x), static_cast<double>(y), width_, c.r, c.g, c.b);
    }

  private:
    int width_ = 1;
    ui::graph::PenStyle style_ = ui::graph::PenStyle::Solid;
};

// The names of the graph view's controls, in the order of their numbers.
constexpr std::array<const char*, ui::graph::kControlCount> kControlNames = {
    "T_Left",    "T_Width",   "T_Right",      "T_TOP",        "T_SITA",   "T_height",
    "T_kankaku", "TexSiki",   "L_X_MIN",      "L_X_MAX",      "L_Y_MAX",  "L_Y_MIN",
    "Laberr",    "HScroll1",  "VScroll1",     "Check1",       "chkErr",   "MnuMrbPaint",
    "MnuMrbtvX", "MnuMrbtvY", "MnuMrbtvZiku", "MnuMrbtvSiki", "Picture5", "Picture1",
    "Picture2",  "Picture3",  "PicVal",       "PicDrow",      "TimDrow"};
// A control added to the view without a name here would be nameless to the page.
static_assert(std::none_of(kControlNames.begin(), kControlNames.end(),
                           [](const char* n) { return n == nullptr; }));

}  // namespace

class Page : private ui::graph::GraphHost {
  public:
    explicit Page(const Text& folder)
        : platform_(folder),
          gate_(platform_),
          engine_(gate_),
          calc_(engine_),
          help_(gate_, engine_) {}

    // ---- the call's arguments and results ----
    std::vector<Text> in;
    std::vector<Text> out;
    std::array<int, 8> nums{};
    Text arg(std::size_t i) const { return i < in.size() ? in[i] : Text(); }

    BrowserPlatform& platform() { return platform_; }
    Nkalo& engine() { return engine_; }
    ui::Calculator& calc() { return calc_; }
    ui::HelpStarter& help() { return help_; }
    // What the calculator keeps across its windows: the answers and the history.
    ui::CalculatorSession& session() { return session_; }
    GraphView* graph() { return graph_.get(); }

    void openGraph(int width, int height) {
        graph_.reset();
        inner_ = {width, height};
        ui::graph::GraphHost& host = *this;
        graph_ = std::make_unique<GraphView>(gate_, engine_, canvas_, host);
        for (int c = 0; c < ui::graph::kControlCount; ++c) changed(static_cast<Control>(c));
        graph_->Form_Load();
        graph_->windowResized();  // the window's first show lays it out
    }
    void closeGraph() { graph_.reset(); }
    void resizeGraph(int width, int height) {
        inner_ = {width, height};
        if (graph_) graph_->windowResized();
    }

  private:
    ui::graph::Size innerSize() const override { return inner_; }
    ui::graph::Size labelSize(Control label) const override {
        return {nk_js_label_size(static_cast<int>(label), 0),
                nk_js_label_size(static_cast<int>(label), 1)};
    }
    void changed(Control c) override { nk_js_changed(static_cast<int>(c)); }

    BrowserPlatform platform_;
    ui::EngineGate gate_;
    Nkalo engine_;
    ui::Calculator calc_;
    ui::HelpStarter help_;
    ui::CalculatorSession session_;
    PageCanvas canvas_;
    ui::graph::Size inner_{};
    std::unique_ptr<GraphView> graph_;
};

}  // namespace nk::web

using nk::Text;
using nk::web::Page;
using Control = nk::ui::graph::Control;
using GraphView = nk::ui::graph::GraphView;

namespace {

// Takes the call's arguments; what the call leaves in out is its result.
Text takeArg(Page* p, std::size_t i) { return p->arg(i); }
void done(Page* p) { p->in.clear(); }
void result(Page* p, std::vector<Text> texts) {
    done(p);
    p->out = std::move(texts);
}
Control control(int c) {
    return static_cast<Control>(std::clamp(c, 0, nk::ui::graph::kControlCount - 1));
}
// A place in nums: left, top, width, height.
void placeIn(Page* p, const nk::ui::graph::Rect& r) {
    p->nums = {r.left, r.top, r.width, r.height, 0, 0, 0, 0};
}
void placesOf(Page* p, std::span<const nk::ui::Place> table) {
    std::vector<Text> rows;
    for (const nk::ui::Place& r : table)
        rows.push_back(nk::fromUtf8(std::string(r.control) + " " + std::to_string(r.left) + " " +
                                    std::to_string(r.top) + " " + std::to_string(r.width) + " " +
                                    std::to_string(r.height)));
    result(p, std::move(rows));
}

}  // namespace

extern "C" {

// ---- the handle, arguments and results ----

EMSCRIPTEN_KEEPALIVE Page* pk_new(const char16_t* folder, int length) {
    return new Page(Text(folder, static_cast<std::size_t>(length)));
}
EMSCRIPTEN_KEEPALIVE void pk_delete(Page* p) { delete p; }
EMSCRIPTEN_KEEPALIVE void pk_arg(Page* p, const char16_t* text, int length) {
    p->in.emplace_back(text, static_cast<std::size_t>(length));
}
EMSCRIPTEN_KEEPALIVE int pk_out_count(Page* p) { return static_cast<int>(p->out.size()); }
EMSCRIPTEN_KEEPALIVE const char16_t* pk_out_data(Page* p, int i) {
    return p->out[static_cast<std::size_t>(i)].data();
}
EMSCRIPTEN_KEEPALIVE int pk_out_length(Page* p, int i) {
    return static_cast<int>(p->out[static_cast<std::size_t>(i)].size());
}
EMSCRIPTEN_KEEPALIVE int pk_num(Page* p, int i) { return p->nums[static_cast<std::size_t>(i & 7)]; }

// ---- fixed texts and tables ----

// Pairs of name and text.
EMSCRIPTEN_KEEPALIVE void pk_texts(Page* p) {
    const nk::BuildSettings& s = p->platform().settings();
    result(p, {u"title", s.title, u"noSelection", nk::ui::kNoSelection, u"noFormula",
               nk::ui::kNoFormula, u"detailsTitle", nk::ui::kDetailsTitle, u"graphTitle",
               nk::ui::graph::kTitle, u"aboutCaption", nk::ui::aboutCaption(s), u"versionLabel",
               nk::ui::versionLabel(s), u"description",
               nk::ui::aboutDescription(nk::fromUtf8(POKORAN_CONTACT)), u"noSystemInfo",
               nk::ui::kNoSystemInfo});
}
// 0: the function menu's entries, 1: the sample graphs, 2: the graph's controls.
EMSCRIPTEN_KEEPALIVE void pk_list(Page* p, int which) {
    std::vector<Text> list;
    if (which == 0)
        for (const char16_t* e : nk::ui::kFunctionEntries) list.emplace_back(e);
    if (which == 1)
        for (const char16_t* e : nk::ui::graph::kSampleFormulas) list.emplace_back(e);
    if (which == 2)
        for (const char* n : nk::web::kControlNames) list.push_back(nk::fromUtf8(n));
    result(p, std::move(list));
}
// "name left top width height" in twips; 0: Fmain, 1: frmAbout, 2: F_GRAFU.
EMSCRIPTEN_KEEPALIVE void pk_places(Page* p, int which) {
    if (which == 0) placesOf(p, nk::ui::kFmainPlaces);
    if (which == 1) placesOf(p, nk::ui::kAboutPlaces);
    if (which == 2) placesOf(p, nk::ui::kGrafuPlaces);
}

// ---- the engine ----

// A run of the text: [result, report]; nums hold the first error numbers.
EMSCRIPTEN_KEEPALIVE int pk_run(Page* p) {
    nk::RunResult r = p->engine().run(takeArg(p, 0));
    p->nums.fill(0);
    for (std::size_t i = 0; i < r.errors.size() && i < p->nums.size(); ++i)
        p->nums[i] = r.errors[i];
    result(p, {std::move(r.text), std::move(r.report)});
    return r.failed ? 1 : 0;
}
// comToClipBoard_Click's putting: the platform's clipboard, the browser's and the page's copy.
EMSCRIPTEN_KEEPALIVE void pk_clipboard_set(Page* p) {
    p->platform().setClipboardText(takeArg(p, 0));
    done(p);
}
EMSCRIPTEN_KEEPALIVE void pk_clipboard_note(Page* p) {
    p->platform().noteClipboard(takeArg(p, 0));
    done(p);
}

// ---- the calculator window ----

EMSCRIPTEN_KEEPALIVE void pk_calc_load(Page* p) { p->calc().load(); }
// comCalSt_Click's rule: [entry, report]; the kind: 0 exit, 1 empty, 2 answer, 3 failed.
EMSCRIPTEN_KEEPALIVE int pk_calculate(Page* p) {
    nk::ui::CalcResult r = p->calc().calculate(takeArg(p, 0));
    result(p, {std::move(r.entry), std::move(r.report)});
    return static_cast<int>(r.kind);
}
EMSCRIPTEN_KEEPALIVE int pk_over_limit(int count) {
    return nk::ui::Calculator::overLimit(static_cast<std::size_t>(std::max(count, 0))) ? 1 : 0;
}
// The help of either window (its menu, F1): the report to show.
EMSCRIPTEN_KEEPALIVE void pk_help(Page* p) { result(p, {p->help().start()}); }
// An expression calculated, with the kind of its result: an answer or a failure
// joins the input line's history.
EMSCRIPTEN_KEEPALIVE void pk_history_record(Page* p, int kind) {
    p->session().entered(takeArg(p, 0), static_cast<nk::ui::CalcKind>(kind));
    done(p);
}
// Up (older) or Down (newer) with the line's text: [the text to show], or nothing.
EMSCRIPTEN_KEEPALIVE void pk_history_walk(Page* p, int older) {
    const Text shown = takeArg(p, 0);
    const auto next = older ? p->session().history.older(shown) : p->session().history.newer(shown);
    result(p, next ? std::vector<Text>{*next} : std::vector<Text>{});
}
EMSCRIPTEN_KEEPALIVE void pk_history_restart(Page* p) { p->session().history.restart(); }
// The answers as the calculator window leaves them (whole entries), the selected one.
EMSCRIPTEN_KEEPALIVE void pk_session_keep(Page* p, int selected) {
    nk::ui::KeptAnswers kept{std::move(p->in), std::nullopt};
    done(p);
    if (selected >= 0) kept.selected = static_cast<std::size_t>(selected);
    p->session().keep(std::move(kept));
}
// The answers a new calculator window takes back; the selected one's index, -1 for none.
EMSCRIPTEN_KEEPALIVE int pk_session_take(Page* p) {
    nk::ui::KeptAnswers kept = p->session().take();
    result(p, std::move(kept.entries));
    return kept.selected ? static_cast<int>(*kept.selected) : -1;
}
// Letters typed in the function menu: the entry they find from `current` on, or -1.
EMSCRIPTEN_KEEPALIVE int pk_find_function(Page* p, int current) {
    const auto found = nk::ui::Calculator::findFunction(
        takeArg(p, 0), current >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(current))
                                    : std::nullopt);
    done(p);
    return found ? static_cast<int>(*found) : -1;
}
// What the list shows of an entry (it keeps the whole one).
EMSCRIPTEN_KEEPALIVE void pk_shown_entry(Page* p) {
    result(p, {nk::ui::Calculator::shownEntry(takeArg(p, 0))});
}
// The input line holds one character more than an expression may.
EMSCRIPTEN_KEEPALIVE int pk_input_limit(Page* p) {
    return static_cast<int>(p->engine().limits().expressionLength + 1);
}
EMSCRIPTEN_KEEPALIVE void pk_answer_of(Page* p) {
    result(p, {nk::ui::Calculator::answerOf(takeArg(p, 0))});
}
EMSCRIPTEN_KEEPALIVE void pk_question_of(Page* p) {
    const auto q = nk::ui::Calculator::questionOf(takeArg(p, 0));
    result(p, q ? std::vector<Text>{*q} : std::vector<Text>{});
}
EMSCRIPTEN_KEEPALIVE void pk_details_of(Page* p) {
    const auto d = nk::ui::Calculator::detailsOf(takeArg(p, 0));
    result(p, d ? std::vector<Text>{*d} : std::vector<Text>{});
}
// [inserted, the new text]; the caret.
EMSCRIPTEN_KEEPALIVE int pk_insert_function(Page* p, int selStart, int selLength) {
    nk::ui::FunctionInsert r =
        nk::ui::Calculator::insertFunction(takeArg(p, 0), takeArg(p, 1), selStart, selLength);
    result(p, {std::move(r.inserted), std::move(r.text)});
    return r.caret;
}
// Form_Resize in CSS pixels, from the list's size now; nums: the list's and the
// input line's places.
EMSCRIPTEN_KEEPALIVE void pk_fmain_resize(Page* p, int innerWidth, int innerHeight, int gapX,
                                          int gapY, int panelWidth, int inputHeight, int listWidth,
                                          int listHeight) {
    const nk::ui::FmainPlaces r =
        nk::ui::fmainResize(innerWidth, innerHeight, gapX, gapY, panelWidth,
                            {{0, 0, listWidth, listHeight}, {0, 0, 0, inputHeight}}, nullptr);
    p->nums = {r.list.left,  r.list.top,  r.list.width,  r.list.height,
               r.input.left, r.input.top, r.input.width, r.input.height};
}
EMSCRIPTEN_KEEPALIVE void pk_system_info(Page* p) {
    nk::ui::startSystemInfo(p->platform(), nullptr);
}

// ---- the graph window ----

EMSCRIPTEN_KEEPALIVE void pk_graph_open(Page* p, int widthTwips, int heightTwips) {
    p->openGraph(widthTwips, heightTwips);
}
EMSCRIPTEN_KEEPALIVE void pk_graph_close(Page* p) { p->closeGraph(); }
EMSCRIPTEN_KEEPALIVE void pk_graph_resize(Page* p, int widthTwips, int heightTwips) {
    p->resizeGraph(widthTwips, heightTwips);
}
EMSCRIPTEN_KEEPALIVE void pk_graph_set_text(Page* p, int c) {
    const Text t = takeArg(p, 0);
    done(p);
    if (p->graph()) p->graph()->setText(control(c), t);
}
EMSCRIPTEN_KEEPALIVE void pk_graph_set_bar(Page* p, int c, int value) {
    if (p->graph()) p->graph()->setBarValue(control(c), value);
}
EMSCRIPTEN_KEEPALIVE void pk_graph_set_checked(Page* p, int c, int on) {
    if (p->graph()) p->graph()->setChecked(control(c), on != 0);
}
// The buttons and menu items: 0 ComCul, 1 ComAutoSize, 2 MnuMrbCal, 3 MnuMrbPaint,
// 4 a tool item (index: X, Y, 軸値, 式), 5 all tools shown, 6 all hidden, 7 a sample graph.
EMSCRIPTEN_KEEPALIVE void pk_graph_do(Page* p, int action, int index) {
    GraphView* g = p->graph();
    if (!g) return;
    switch (action) {
        case 0: g->ComCul_Click(); break;
        case 1: g->ComAutoSize_Click(); break;
        case 2: g->MnuMrbCal_Click(); break;
        case 3: g->MnuMrbPaint_Click(); break;
        case 4:
            if (index >= 0 && index < 4) g->toolItem_Click(static_cast<nk::ui::graph::Tool>(index));
            break;
        case 5: g->MnuMrbtvAllToolTrue_Click(); break;
        case 6: g->MnuMrbtvAllToolFalse_Click(); break;
        case 7: g->MnuMrbSampleGrafu_Click(index); break;
        default: break;
    }
}
EMSCRIPTEN_KEEPALIVE void pk_graph_mouse_move(Page* p, int buttons, double x, double y) {
    if (p->graph()) p->graph()->PicDrow_MouseMove(buttons, x, y);
}
EMSCRIPTEN_KEEPALIVE void pk_graph_frame_up(Page* p, int button, double xTwips, double yTwips) {
    if (p->graph()) p->graph()->PicVal_MouseUp(button, xTwips, yTwips);
}
EMSCRIPTEN_KEEPALIVE int pk_graph_popup_for(int button) {
    return GraphView::PicDrow_MouseUp(button) ? 1 : 0;
}
// Up to n ticks, each to its end, while the timer runs; the ticks run.
EMSCRIPTEN_KEEPALIVE int pk_graph_ticks(Page* p, int n) {
    int ran = 0;
    while (ran < n && p->graph() && p->graph()->timerRunning()) {
        p->graph()->TimDrow_Timer();
        ++ran;
    }
    return ran;
}
EMSCRIPTEN_KEEPALIVE void pk_graph_text(Page* p, int c) {
    result(p, p->graph() ? std::vector<Text>{p->graph()->text(control(c))} : std::vector<Text>{});
}
EMSCRIPTEN_KEEPALIVE void pk_graph_bar(Page* p, int c) {
    if (!p->graph()) return;
    const nk::ui::graph::ScrollBar& b = p->graph()->bar(control(c));
    p->nums = {b.min, b.max, b.largeChange, b.value, 0, 0, 0, 0};
}
EMSCRIPTEN_KEEPALIVE int pk_graph_checked(Page* p, int c) {
    return p->graph() && p->graph()->checked(control(c)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int pk_graph_strip_visible(Page* p, int c) {
    return p->graph() && p->graph()->stripVisible(control(c)) ? 1 : 0;
}
// nums: the control's place in twips.
EMSCRIPTEN_KEEPALIVE void pk_graph_geometry(Page* p, int c) {
    if (p->graph()) placeIn(p, p->graph()->geometry(control(c)));
}
// nums: where a strip is docked, in twips.
EMSCRIPTEN_KEEPALIVE void pk_graph_strip_place(Page* p, int c) {
    if (p->graph()) placeIn(p, p->graph()->stripPlace(control(c)));
}
// [what the error label shows of its text in so many lines and columns]; whether
// it is shown (the view keeps the whole text).
EMSCRIPTEN_KEEPALIVE int pk_graph_error(Page* p, int lines, int columns) {
    if (!p->graph()) return 0;
    result(p, {nk::shortenToScreen(p->graph()->errorText(), lines, columns)});
    return p->graph()->errorVisible() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int pk_graph_timer(Page* p) {
    return p->graph() && p->graph()->timerRunning() ? 1 : 0;
}

}  // extern "C"
