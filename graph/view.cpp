/*
 * Holds the state of the graph window as texts, bar settings and flags, and runs the handlers that
 * keep them consistent. A setter compares the new value with the stored one, stores it, tells the
 * host through changed(), and where the control has a handler runs it at once, so one edit can
 * cascade through bounds, labels, bar limits and redraws. The comparison ends that cascade, since
 * a bar's handler writes fields whose own handlers may move the bar again. Handlers read the
 * fields back instead of passing numbers along, so the order of the setter calls inside them
 * matters.
 */
#include "graph/view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "nkalo/nkalo.h"

namespace nk::ui::graph {

namespace {

// Relies on the eight text fields standing first and together in Control, in the order of fields_.
int fieldIndex(Control c) { return static_cast<int>(c) - static_cast<int>(Control::T_Left); }
bool isField(Control c) { return fieldIndex(c) >= 0 && fieldIndex(c) < kFieldCount; }
bool isLabel(Control c) { return labelSlot(c) >= 0 && labelSlot(c) < kLabelCount; }

// A large change outside 1..32767 is refused by the bar: the step is skipped.
bool validLargeChange(std::optional<std::int16_t> lc) { return lc && *lc >= 1; }

// The tool items of "ツールの表示" in Tool order, each with the strip it shows.
struct ToolRow {
    Control item, strip;
};
// The row order carries meaning: toolItem_Click indexes tools_ and this table by the Tool value,
// while checked() and stripVisible() index tools_ by the row found here.
constexpr ToolRow kTools[] = {{Control::MnuMrbtvX, Control::Picture1},
                              {Control::MnuMrbtvY, Control::Picture5},
                              {Control::MnuMrbtvZiku, Control::Picture2},
                              {Control::MnuMrbtvSiki, Control::Picture3}};
constexpr Tool kAllTools[] = {Tool::X, Tool::Y, Tool::Ziku, Tool::Siki};

// The tool whose item or strip (`side`) is c.
std::optional<std::size_t> toolOf(Control c, Control ToolRow::*side) {
    for (std::size_t i = 0; i < std::size(kTools); ++i)
        if (kTools[i].*side == c) return i;
    return std::nullopt;
}

}  // namespace

Rgb paintColour(int buttons) {
    static constexpr std::array<Rgb, 8> kPalette = {{{0, 0, 0},
                                                     {0, 0, 128},
                                                     {0, 128, 0},
                                                     {0, 128, 128},
                                                     {128, 0, 0},
                                                     {128, 0, 128},
                                                     {128, 128, 0},
                                                     {192, 192, 192}}};
    // The mask keeps any number inside the eight entries: 5 picks {128, 0, 128}, and 9 wraps to
    // entry 1.
    return kPalette[static_cast<std::size_t>(buttons & 7)];
}

// Keeps references only, so all four objects must outlive the view. The fields are filled
// directly, in the order of Control, so no change handler runs during construction.
GraphView::GraphView(EngineGate& gate, Nkalo& engine, Canvas& canvas, GraphHost& host)
    : gate_(gate), engine_(engine), canvas_(canvas), host_(host) {
    // The designed texts, before the load replaces all but the width.
    fields_ = {u"-50", u"100", u"50", u"-100", u"+100", u"200", u"1", u"X"};
    fitArea(kDesignedSize);
}

// ---- values ----

const Text& GraphView::text(Control c) const {
    if (isField(c)) return fields_[static_cast<std::size_t>(fieldIndex(c))];
    if (isLabel(c)) return labels_[static_cast<std::size_t>(labelSlot(c))];
    // Whatever is neither a field nor an axis label reads as the error text.
    return laberrText_;
}

const ScrollBar& GraphView::bar(Control which) const {
    return which == Control::VScroll1 ? vscroll_ : hscroll_;
}

ScrollBar& GraphView::barRef(Control which) {
    return which == Control::VScroll1 ? vscroll_ : hscroll_;
}

bool GraphView::checked(Control c) const {
    if (c == Control::Check1) return check1_;
    if (c == Control::chkErr) return chkErr_;
    if (c == Control::MnuMrbPaint) return mnuPaint_;
    const auto tool = toolOf(c, &ToolRow::item);
    // A control that is no tool item finds no row and counts as unchecked.
    return tool && tools_[*tool];
}

bool GraphView::stripVisible(Control strip) const {
    const auto tool = toolOf(strip, &ToolRow::strip);
    return tool && tools_[*tool];
}

// Names strSiki_, the formula the tick plots, and not the TexSiki field, which may already hold a
// newer text.
Text GraphView::areaDescription() const {
    const auto shown = [this](Control label) { return trimBlanks(text(label)); };
    return u"f(x)=" + strSiki_ + u" のグラフ（x: " + shown(Control::L_X_MIN) + u"〜" +
           shown(Control::L_X_MAX) + u"、y: " + shown(Control::L_Y_MIN) + u"〜" +
           shown(Control::L_Y_MAX) + u"）";
}

Rect GraphView::geometry(Control c) const {
    if (c == Control::PicVal) return picVal_;
    if (c == Control::PicDrow) return picDrow_;
    // The error label covers the drawing area; the layout's last step tells the window.
    if (c == Control::Laberr) return {0, 0, picDrow_.width, picDrow_.height};
    if (isLabel(c)) return labelPlaces_[static_cast<std::size_t>(labelSlot(c))];
    return {};
}

// Parses the text anew on each call, so a handler sees what a nested setText has just written.
double GraphView::N(Control field) const { return leadingValue(text(field)); }

// ---- the change rule ----

void GraphView::setText(Control field, const Text& t) {
    if (!isField(field)) return;
    Text& slot = fields_[static_cast<std::size_t>(fieldIndex(field))];
    // Compares texts, not numbers: "100" over "+100" is a change and runs the handler.
    if (slot == t) return;
    // Stored before the handler runs, because the handler reads its own field back through N().
    slot = t;
    changed(field);
    // T_kankaku and TexSiki have no change handler.
    static constexpr std::pair<Control, void (GraphView::*)()> kHandlers[] = {
        {Control::T_Left, &GraphView::T_Left_Change},
        {Control::T_Width, &GraphView::T_Width_Change},
        {Control::T_Right, &GraphView::T_Right_Change},
        {Control::T_TOP, &GraphView::T_TOP_Change},
        {Control::T_SITA, &GraphView::T_SITA_Change},
        {Control::T_height, &GraphView::T_height_Change},
    };
    for (const auto& [f, handler] : kHandlers)
        if (f == field) return (this->*handler)();
}

void GraphView::setLabel(Control label, const Text& t) {
    Text& slot = labels_[static_cast<std::size_t>(labelSlot(label))];
    if (slot == t) return;
    slot = t;
    changed(label);
}

void GraphView::setBarValue(Control which, int value) {
    ScrollBar& b = barRef(which);
    // The vertical bar runs from 30000 down to -30000, and std::clamp needs its bounds in
    // ascending order.
    const int lo = std::min(b.min, b.max), hi = std::max(b.min, b.max);
    // Clamped as an int before narrowing, so a sum such as 30000 + 30000 becomes the bar's end and
    // does not overflow.
    const auto v = static_cast<std::int16_t>(std::clamp(value, lo, hi));
    if (v == b.value) return;
    b.value = v;
    changed(which);
    runBarHandler(which);
}

void GraphView::runBarHandler(Control which) {
    if (which == Control::VScroll1)
        VScroll1_Change();
    else
        HScroll1_Change();
}

// A new maximum pulls a value outside the bar's range back inside it, and that
// move is a change of the bar like any other.
void GraphView::setBarMax(Control which, std::int16_t max) {
    ScrollBar& b = barRef(which);
    if (b.max == max) return;
    b.max = max;
    changed(which);
    // Offers the bar its own value again; only if the new range excludes it does it move and run
    // the handler.
    setBarValue(which, b.value);
}

void GraphView::setLargeChange(Control which, std::int16_t lc) {
    ScrollBar& b = barRef(which);
    if (b.largeChange == lc) return;
    b.largeChange = lc;
    changed(which);
}

void GraphView::setChecked(Control c, bool on) {
    // The other check marks have no slot here: the tool items change through toolItem_Click, and
    // the paint mark follows Check1.
    bool* slot = c == Control::Check1 ? &check1_ : c == Control::chkErr ? &chkErr_ : nullptr;
    if (!slot || *slot == on) return;
    *slot = on;
    changed(c);
    if (c == Control::Check1)
        Check1_Click();
    else
        chkErr_Click();
}

void GraphView::setErrorText(const Text& t) {
    if (laberrText_ == t) return;
    laberrText_ = t;
    changed(Control::Laberr);
}

void GraphView::setErrorVisible(bool on) {
    if (laberrVisible_ == on) return;
    laberrVisible_ = on;
    changed(Control::Laberr);
}

void GraphView::setTimer(bool on) {
    // Concerns only timerOn_. A pause for effects is a separate flag, so timerRunning() can stay
    // false after the timer is switched on.
    if (timerOn_ == on) return;
    timerOn_ = on;
    changed(Control::TimDrow);
}

// ---- range handlers ----

void GraphView::HScroll1_Change() {
    // The bar's value is the left end and the width is kept: value 20 with width 100 shows 20 to
    // 120.
    const double v = hscroll_.value;
    setText(Control::T_Left, numberText(v));
    setText(Control::T_Right, numberText(v + N(Control::T_Width)));
    Form_Resize();
}

void GraphView::VScroll1_Change() {
    // The bar's value is the bottom. Between the two calls the height is briefly off: moving
    // 0..200 to bottom 10 sets the top to 210 and the height to 210, then the new bottom brings
    // the height back to 200.
    const double v = vscroll_.value;
    setText(Control::T_TOP, numberText(v + N(Control::T_height)));
    setText(Control::T_SITA, numberText(v));
    Form_Resize();
}

void GraphView::T_Left_Change() {
    if (N(Control::T_Left) < -30000) {
        setText(Control::T_Left, u"-30000");
        return;
    }
    // With width 100 a left end of 30000 becomes 29900. The nested setText runs this handler again
    // with the corrected text and does the remaining work, hence the return.
    if (N(Control::T_Left) > 30000 - N(Control::T_Width)) {
        setText(Control::T_Left, numberText(30000 - N(Control::T_Width)));
        return;
    }
    setLabel(Control::L_X_MIN, text(Control::T_Left));
    T_Width_Change();
}

void GraphView::T_Width_Change() {
    if (N(Control::T_Width) > 30000) {
        setText(Control::T_Width, u"30000");
        return;
    }
    // No return is needed: the nested call has handled the positive width, and the lines below
    // read the field again. For -40000 it becomes 40000, then 30000.
    if (N(Control::T_Width) < 0) setText(Control::T_Width, numberText(-N(Control::T_Width)));
    // Width 100 gives a maximum of 29900. This may move the bar and rewrite T_Left, so the right
    // end is computed afterwards.
    if (const auto max = round16(30000 - N(Control::T_Width))) setBarMax(Control::HScroll1, *max);
    if (const auto w = strictValue(text(Control::T_Width)))
        setText(Control::T_Right, numberText(*w + N(Control::T_Left)));
    if (N(Control::T_Width) != 0) {
        const auto lc = round16(N(Control::T_Width));
        if (validLargeChange(lc)) setLargeChange(Control::HScroll1, *lc);
    }
    drowGrafu();
}

// Leaves the width alone, whereas a new top or bottom recomputes the height.
void GraphView::T_Right_Change() {
    setLabel(Control::L_X_MAX, text(Control::T_Right));
    drowGrafu();
}

void GraphView::T_TOP_Change() {
    setLabel(Control::L_Y_MAX, text(Control::T_TOP));
    // The nested call replaces the label set above: 40000 shows briefly, then 30000. The height
    // below is computed from the limited value.
    if (N(Control::T_TOP) > 30000) setText(Control::T_TOP, u"30000");
    if (N(Control::T_TOP) < -30000) setText(Control::T_TOP, u"-30000");
    setText(Control::T_height, numberText(N(Control::T_TOP) - N(Control::T_SITA)));
    drowGrafu();
}

void GraphView::T_SITA_Change() {
    setLabel(Control::L_Y_MIN, text(Control::T_SITA));
    // Runs before the limits, so it can be too large for a moment: bottom -40000 under top 0 gives
    // 40000, which T_height_Change ignores, and the limit then brings it to 30000.
    setText(Control::T_height, numberText(N(Control::T_TOP) - N(Control::T_SITA)));
    if (N(Control::T_SITA) < -30000) setText(Control::T_SITA, u"-30000");
    if (N(Control::T_SITA) > 30000) setText(Control::T_SITA, u"30000");
    drowGrafu();
}

void GraphView::T_height_Change() {
    const double h = N(Control::T_height);
    if (h > 30000 || h < 0) return;
    // Height 200 gives -29800, the lowest value of this inverted bar.
    if (const auto max = round16(h - 30000)) setBarMax(Control::VScroll1, *max);
    const double f = std::floor(h);
    if (f != 0) {
        const auto lc = round16(f);
        if (validLargeChange(lc)) setLargeChange(Control::VScroll1, *lc);
    } else if (h != 0) {
        // A height between 0 and 1, such as 0.5, has no whole part but still needs a page step; a
        // height of 0 keeps the previous one.
        setLargeChange(Control::VScroll1, 1);
    }
    drowGrafu();
}

// ---- check boxes, tool items ----

void GraphView::chkErr_Click() { setErrorVisible(chkErr_); }

void GraphView::Check1_Click() {
    // Paint mode and plotting exclude each other: ticking the box stops the timer, clearing it
    // starts it again.
    setTimer(!check1_);
    if (mnuPaint_ != check1_) {
        mnuPaint_ = check1_;
        changed(Control::MnuMrbPaint);
    }
    setErrorVisible(false);
}

// Goes through Check1, whose handler copies the state back to the menu mark, so the two agree.
void GraphView::MnuMrbPaint_Click() { setChecked(Control::Check1, !check1_); }

void GraphView::PicDrow_KeyDown(ViewKey key) {
    struct Move {
        ViewKey key;
        Control bar;
        int sign;  // raises the bar's value, or lowers it
        bool page;
    };
    // The vertical bar's top is its minimum, the larger y: up raises the range.
    static constexpr Move kMoves[] = {
        {ViewKey::Left, Control::HScroll1, -1, false},
        {ViewKey::Right, Control::HScroll1, 1, false},
        {ViewKey::PageLeft, Control::HScroll1, -1, true},
        {ViewKey::PageRight, Control::HScroll1, 1, true},
        {ViewKey::Up, Control::VScroll1, 1, false},
        {ViewKey::Down, Control::VScroll1, -1, false},
        {ViewKey::PageUp, Control::VScroll1, 1, true},
        {ViewKey::PageDown, Control::VScroll1, -1, true},
    };
    for (const Move& m : kMoves) {
        if (m.key != key) continue;
        const ScrollBar& b = bar(m.bar);
        const int step = m.page ? b.largeChange : kSmallChange;
        // Moves past an end are cut off by setBarValue. With a large change of 100, PageRight
        // takes the horizontal bar from 0 to 100.
        setBarValue(m.bar, b.value + m.sign * step);
        return;
    }
}

void GraphView::toolItem_Click(Tool item) {
    const auto i = static_cast<std::size_t>(item);
    tools_[i] = !tools_[i];
    changed(kTools[i].strip);
    changed(kTools[i].item);
    // A strip shown or hidden changes the room left for the drawing area, so the layout runs after
    // the flag is set.
    Form_Resize();
}

void GraphView::MnuMrbtvAllToolTrue_Click() {
    // A click toggles, so tools already shown must be skipped or they would be hidden.
    for (Tool t : kAllTools)
        if (!tools_[static_cast<std::size_t>(t)]) toolItem_Click(t);
}

void GraphView::MnuMrbtvAllToolFalse_Click() {
    for (Tool t : kAllTools)
        if (tools_[static_cast<std::size_t>(t)]) toolItem_Click(t);
}

// ---- load ----

void GraphView::Form_Load() {
    // Step 1, hiding the menu's top-level entry, belongs to the window: it only
    // ever shows the menu as a pop-up.
    setErrorText(u"");
    // Called directly because the bars still hold 0, and setting an unchanged value runs no
    // handler. From the designed texts this gives x from 0 to 100 and, with the next call, y from
    // 0 to 200.
    HScroll1_Change();
    VScroll1_Change();
    T_Width_Change();
    chkErr_Click();
    const Text answer = gate_.inputBox(u"計算式を入力してください(半角で)" + Text(CRLF) + u"f(x)=",
                                       u"計算式入力", u"x");
    // An empty answer is stored as it is, while MnuMrbCal_Click leaves the formula unchanged on
    // one.
    setText(Control::TexSiki, answer);
    ComCul_Click();
    ComAutoSize_Click();
    // Step 8, the sample-graph entries, is the window's: kSampleFormulas are their captions.
}

}  // namespace nk::ui::graph
