#pragma once
// F_GRAFU's rules without any toolkit: the range fields, scroll bars, axis labels,
// check boxes and tool items as values, their handlers in their exact order, the
// grid, the layout, the plotting tick and the Y auto-range. The window (or the
// console) mirrors these values; user edits come in through the setters, which
// run the handlers exactly as a change of the control would.
#include <array>
#include <cstdint>
#include <iterator>

#include "graph/canvas.h"
#include "nkalo/nkalo.h"
#include "rules/gate.h"
#include "rules/places.h"
#include "texts/windows.h"

namespace nk::ui::graph {

// Every control whose value or place the view keeps.
// clang-format off
enum class Control : int {
    // text fields
    T_Left, T_Width, T_Right, T_TOP, T_SITA, T_height, T_kankaku, TexSiki,
    // axis labels: their texts and places
    L_X_MIN, L_X_MAX, L_Y_MAX, L_Y_MIN,
    // the error label: text, visibility, size
    Laberr,
    HScroll1, VScroll1,
    Check1, chkErr,
    // check marks of the pop-up menu
    MnuMrbPaint, MnuMrbtvX, MnuMrbtvY, MnuMrbtvZiku, MnuMrbtvSiki,
    // the docked strips (visibility), the frame and the drawing area (places)
    Picture5, Picture1, Picture2, Picture3, PicVal, PicDrow,
    // the plotting timer (running or not)
    TimDrow,
};
// clang-format on
// The controls' names, for a window that names them (the page's script).
struct ControlName {
    Control control;
    const char* name;
};
inline constexpr ControlName kControlNames[] = {
    {Control::T_Left, "T_Left"},
    {Control::T_Width, "T_Width"},
    {Control::T_Right, "T_Right"},
    {Control::T_TOP, "T_TOP"},
    {Control::T_SITA, "T_SITA"},
    {Control::T_height, "T_height"},
    {Control::T_kankaku, "T_kankaku"},
    {Control::TexSiki, "TexSiki"},
    {Control::L_X_MIN, "L_X_MIN"},
    {Control::L_X_MAX, "L_X_MAX"},
    {Control::L_Y_MAX, "L_Y_MAX"},
    {Control::L_Y_MIN, "L_Y_MIN"},
    {Control::Laberr, "Laberr"},
    {Control::HScroll1, "HScroll1"},
    {Control::VScroll1, "VScroll1"},
    {Control::Check1, "Check1"},
    {Control::chkErr, "chkErr"},
    {Control::MnuMrbPaint, "MnuMrbPaint"},
    {Control::MnuMrbtvX, "MnuMrbtvX"},
    {Control::MnuMrbtvY, "MnuMrbtvY"},
    {Control::MnuMrbtvZiku, "MnuMrbtvZiku"},
    {Control::MnuMrbtvSiki, "MnuMrbtvSiki"},
    {Control::Picture5, "Picture5"},
    {Control::Picture1, "Picture1"},
    {Control::Picture2, "Picture2"},
    {Control::Picture3, "Picture3"},
    {Control::PicVal, "PicVal"},
    {Control::PicDrow, "PicDrow"},
    {Control::TimDrow, "TimDrow"},
};
inline constexpr int kFieldCount = 8;
inline constexpr int kLabelCount = 4;
inline constexpr int kControlCount = static_cast<int>(Control::TimDrow) + 1;
// Every control named once, row k naming control k.
static_assert(std::size(kControlNames) == kControlCount && [] {
    for (int k = 0; k < kControlCount; ++k)
        if (static_cast<int>(kControlNames[k].control) != k) return false;
    return true;
}());

// Sizes and places in twips.
struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The window's inner size as it is first shown.
inline constexpr Size kDesignedSize{place(kGrafuPlaces, "F_GRAFU").width,
                                    place(kGrafuPlaces, "F_GRAFU").height};

// A scroll bar's settings; the minimum may be above the maximum (an inverted bar).
struct ScrollBar {
    std::int16_t min = 0, max = 0, largeChange = 1, value = 0;
};
// What an arrow of either bar moves its value by.
inline constexpr int kSmallChange = 1;

// The keys of the drawing area: each moves the view as a change of a scroll bar
// does, by its small change (an arrow) or its large change (a page).
enum class ViewKey : int { Left, Right, Up, Down, PageLeft, PageRight, PageUp, PageDown };
inline constexpr const char* kViewKeyNames[] = {"Left",     "Right",     "Up",     "Down",
                                                "PageLeft", "PageRight", "PageUp", "PageDown"};
static_assert(std::size(kViewKeyNames) == static_cast<int>(ViewKey::PageDown) + 1);

// The four tool items of "ツールの表示", in menu order.
enum class Tool : int { X, Y, Ziku, Siki };

// Ticks of one full cycle: five sweeps of 101 dots, after which the dots repeat.
inline constexpr int kTicksPerCycle = 505;

// The place of an axis label among the four, L_X_MIN first.
constexpr int labelSlot(Control label) {
    return static_cast<int>(label) - static_cast<int>(Control::L_X_MIN);
}
// Where the axis labels go (left, top) around the drawing area `area` in the
// frame `frame`, each at its size: under the area's ends, above and beside its
// left edge, kept inside the frame. In the order of labelSlot.
std::array<Rect, kLabelCount> axisLabelPlaces(const Rect& frame, const Rect& area,
                                              const std::array<Size, kLabelCount>& sizes);

// The standard 16-colour palette entry for a mouse-button number 1..7.
Rgb paintColour(int buttons);

// What the view needs of its window. changed() must only mirror: it may not
// call back into the view.
class GraphHost {
  public:
    virtual ~GraphHost() = default;
    virtual Size innerSize() const = 0;               // the window's inner size
    virtual Size labelSize(Control label) const = 0;  // an axis label's current size
    // A strip's depth across its edge (a bottom strip's height, the right one's
    // width) given its designed one: a window whose strips wrap their controls
    // onto more rows (the page's on a touch screen) tells it here.
    virtual int stripDepth(Control strip, int designed) const {
        (void)strip;
        return designed;
    }
    virtual void changed(Control c) = 0;
};

// Every "X" of formula f replaced by the x text xt, as a tick runs it: by
// running the substitution command (with a "/" outside the formula's commands
// escaped), or the same, handing the command to the engine as words where the
// texts let it.
Text substitutionCommand(const Text& f, const Text& xt);
Text substituteByCommand(Nkalo& e, const Text& f, const Text& xt, Text& report);
Text substituteXByRun(Nkalo& e, const Text& f, const Text& xt, Text& report);
Text substituteX(Nkalo& e, const Text& f, const Text& xt, Text& report);
// The CAL result the auto-range reads for f at xt; "" when the run failed. The
// first runs the command text "[cal/[hide/strreplace/" + f + "///X/" + xt + "]]";
// the second gives the same, handing its two commands over as words where the
// texts let it.
Text autoRangeTextByRun(Nkalo& e, const Text& f, const Text& xt);
Text autoRangeText(Nkalo& e, const Text& f, const Text& xt);
// The number a CAL result stands for, its "m+10^e" form included.
double displayedValue(const Text& calText);

class GraphView {
  public:
    GraphView(EngineGate& gate, Nkalo& engine, Canvas& canvas, GraphHost& host);
    GraphView(const GraphView&) = delete;
    GraphView& operator=(const GraphView&) = delete;

    // The frame and the drawing area of the window as it is first shown, every
    // strip visible.
    static Rect designedFrame();
    static Rect designedArea();

    // ---- values ----
    const Text& text(Control field) const;
    const ScrollBar& bar(Control which) const;
    bool checked(Control checkOrMenu) const;
    bool stripVisible(Control strip) const;
    Rect geometry(Control c) const;  // PicVal, PicDrow, the axis labels (left, top), Laberr (size)
    // Where a docked strip lies in the window: the bottom ones stacked with
    // Picture3 lowest, the right one from the top down to the visible bottom
    // strips; empty when hidden.
    Rect stripPlace(Control strip) const;
    // The axis labels' texts when they were last placed: a label keeps its place
    // until the next layout, whatever its text has become since.
    const std::array<Text, kLabelCount>& labelsPlacedWith() const { return placedWith_; }
    const Text& errorText() const { return laberrText_; }
    bool errorVisible() const { return laberrVisible_; }
    bool timerRunning() const { return timerOn_ && !pausedForEffects_; }
    const Text& strSiki() const { return strSiki_; }
    // What the drawing area shows, for assistive tools: the formula plotted and
    // the ranges as the axis labels give them.
    Text areaDescription() const;
    std::int16_t intDrowCount() const { return intDrowCount_; }
    float sngDrowOffset() const { return sngDrowOffset_; }

    // ---- changes, by the user or by code: each runs its handler when the value differs ----
    void setText(Control field, const Text& text);
    void setBarValue(Control which, int value);
    void setChecked(Control check, bool on);

    // ---- handlers ----
    void Form_Load();
    void Form_Resize();
    // The window was shown or resized: Form_Resize, but a plot its formula's
    // effects paused stays paused; only the user's redraw runs the formula again.
    void windowResized();
    void HScroll1_Change();
    void VScroll1_Change();
    void T_Left_Change();
    void T_Width_Change();
    void T_Right_Change();
    void T_TOP_Change();
    void T_SITA_Change();
    void T_height_Change();
    void drowline(const Text& ziku, std::int32_t atai, std::int16_t width, PenStyle idrawstyle);
    void drowGrafu();
    void ComCul_Click() { Form_Resize(); }
    void chkErr_Click();
    void Check1_Click();
    void MnuMrbPaint_Click();
    void toolItem_Click(Tool item);  // MnuMrbtvX_Click and its three siblings
    void MnuMrbtvAllToolTrue_Click();
    void MnuMrbtvAllToolFalse_Click();
    // The pop-up menu opens for a right-button release (button 2); true when it should.
    static bool PicDrow_MouseUp(int button) { return button == 2; }
    void PicDrow_MouseMove(int buttons, double x, double y);
    // A key in the drawing area: the bars' own rule moves the view, so the
    // keyboard reaches the ranges as the mouse does through the bars.
    void PicDrow_KeyDown(ViewKey key);
    void PicVal_MouseUp(int button, double xTwips, double yTwips) {
        PicDrow_MouseMove(button, xTwips, yTwips);
    }
    void MnuMrbSampleGrafu_Click(int index);
    void MnuMrbCal_Click();
    void ComAutoSize_Click();
    void TimDrow_Timer();

  private:
    double N(Control field) const;
    void changed(Control c) { host_.changed(c); }
    ScrollBar& barRef(Control which);
    void setBarMax(Control which, std::int16_t max);
    void setLargeChange(Control which, std::int16_t lc);
    void runBarHandler(Control which);
    void setLabel(Control label, const Text& text);
    void setErrorText(const Text& text);
    void setErrorVisible(bool on);
    void setTimer(bool on);
    // The plot stops until the next redraw: its formula reached outside the run.
    void pauseForEffects();
    void fitArea(Size inner);
    void placeLabels();
    double autoRangeValue(const Text& f, const Text& xt);

    EngineGate& gate_;
    Nkalo& engine_;
    Canvas& canvas_;
    GraphHost& host_;

    std::array<Text, kFieldCount> fields_;
    std::array<Text, kLabelCount> labels_;
    std::array<Rect, kLabelCount> labelPlaces_{};
    std::array<Text, kLabelCount> placedWith_;
    ScrollBar hscroll_{-30000, 30000, 100, 0};
    ScrollBar vscroll_{30000, -30000, 100, 0};
    bool check1_ = false;
    bool chkErr_ = true;
    bool mnuPaint_ = false;
    std::array<bool, 4> tools_{true, true, true, true};  // X, Y, 軸値, 式
    Rect picVal_{};
    Rect picDrow_{};
    Text laberrText_;
    bool laberrVisible_ = true;
    bool timerOn_ = true;
    bool pausedForEffects_ = false;
    bool keepPause_ = false;  // while the window's own resize redraws

    Text strSiki_;
    std::int16_t intDrowCount_ = 0;
    float sngDrowOffset_ = 0;
};

}  // namespace nk::ui::graph
