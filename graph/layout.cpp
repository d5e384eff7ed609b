// Form_Resize: the frame and the drawing area take what the visible strips leave.
#include <algorithm>

#include "graph/view.h"
#include "rules/places.h"

namespace nk::ui::graph {

namespace {

int twips(std::string_view control, bool height) {
    const Place p = place(kGrafuPlaces, control);
    return height ? p.height : p.width;
}

struct Strips {
    bool right, bar, ranges, formula;  // Picture5, Picture1, Picture2, Picture3
};

// A strip's designed depth across its edge, as the window has it.
using Depth = int (*)(const GraphHost* host, Control strip);
int designedDepth(const GraphHost*, Control strip) {
    switch (strip) {
        case Control::Picture5: return twips("Picture5", false);
        case Control::Picture1: return twips("Picture1", true);
        case Control::Picture2: return twips("Picture2", true);
        default: return twips("Picture3", true);
    }
}
int windowDepth(const GraphHost* host, Control strip) {
    return host->stripDepth(strip, designedDepth(host, strip));
}

// The frame from the window's corner over what the visible strips leave of its
// inner size, the drawing area inside it less its margin. A side that would be
// negative keeps the size it had.
void fit(Size inner, Strips shown, Rect& frame, Rect& area, const GraphHost* host, Depth depth) {
    frame.left = 0;
    frame.top = 0;
    const int w = shown.right ? depth(host, Control::Picture5) : 0;
    if (inner.width - w >= 0) frame.width = inner.width - w;
    int h = 0;
    if (shown.bar) h = depth(host, Control::Picture1);
    if (shown.formula) h += depth(host, Control::Picture3);
    if (shown.ranges) h += depth(host, Control::Picture2);
    if (inner.height - h >= 0) frame.height = inner.height - h;

    const Place margin = place(kGrafuPlaces, "PicDrow");
    area.left = margin.left;
    area.top = margin.top;
    if (frame.height - 2 * margin.top >= 0) area.height = frame.height - 2 * margin.top;
    if (frame.width - 2 * margin.left >= 0) area.width = frame.width - 2 * margin.left;
}

}  // namespace

Rect GraphView::designedArea() {
    Rect frame, area;
    fit(kDesignedSize, {true, true, true, true}, frame, area, nullptr, designedDepth);
    return area;
}

void GraphView::fitArea(Size inner) {
    fit(inner,
        {stripVisible(Control::Picture5), stripVisible(Control::Picture1),
         stripVisible(Control::Picture2), stripVisible(Control::Picture3)},
        picVal_, picDrow_, &host_, windowDepth);
}

void GraphView::Form_Resize() {
    setChecked(Control::Check1, false);
    fitArea(host_.innerSize());
    changed(Control::PicVal);
    changed(Control::PicDrow);
    placeLabels();
    canvas_.wipe();
    drowGrafu();
    changed(Control::Laberr);  // sized to the drawing area
}

void GraphView::windowResized() {
    keepPause_ = true;
    Form_Resize();
    keepPause_ = false;
}

Rect GraphView::stripPlace(Control strip) const {
    if (!stripVisible(strip)) return {};
    const Size inner = host_.innerSize();
    int bottom = inner.height;
    for (const Control c : {Control::Picture3, Control::Picture2, Control::Picture1}) {
        if (!stripVisible(c)) continue;
        const int h = windowDepth(&host_, c);
        bottom -= h;
        if (c == strip) return {0, bottom, inner.width, h};
    }
    const int w = windowDepth(&host_, Control::Picture5);
    return {inner.width - w, 0, w, std::max(0, bottom)};
}

std::array<Rect, kLabelCount> axisLabelPlaces(const Rect& frame, const Rect& d,
                                              const std::array<Size, kLabelCount>& sizes) {
    std::array<Rect, kLabelCount> places{};
    // A label wider than the frame's margin beside the area is kept inside the
    // frame, over the area's edge, rather than cut at the frame's edge: "-30000"
    // left of the area, or " 10000" centred on its left edge.
    const auto put = [&](Control label, auto left, auto top) {
        const auto k = static_cast<std::size_t>(labelSlot(label));
        const Size s = sizes[k];
        places[k] = {std::max(0, std::min(left(s), frame.width - s.width)), top(s), 0, 0};
    };
    put(
        Control::L_X_MAX, [&](Size s) { return d.left + d.width - s.width; },
        [&](Size) { return d.top + d.height; });
    put(
        Control::L_X_MIN, [&](Size) { return d.left; }, [&](Size) { return d.top + d.height; });
    put(
        Control::L_Y_MAX, [&](Size s) { return d.left - s.width / 2; },
        [&](Size s) { return d.top - s.height; });
    put(
        Control::L_Y_MIN, [&](Size s) { return d.left - s.width; },
        [&](Size s) { return d.top - s.height + d.height; });
    return places;
}

Rect GraphView::designedFrame() {
    Rect frame, area;
    fit(kDesignedSize, {true, true, true, true}, frame, area, nullptr, designedDepth);
    return frame;
}

void GraphView::placeLabels() {
    std::array<Size, kLabelCount> sizes{};
    for (int k = 0; k < kLabelCount; ++k) {
        const auto label = static_cast<Control>(static_cast<int>(Control::L_X_MIN) + k);
        sizes[static_cast<std::size_t>(k)] = host_.labelSize(label);
        placedWith_[static_cast<std::size_t>(k)] = text(label);
    }
    labelPlaces_ = axisLabelPlaces(picVal_, picDrow_, sizes);
    // Told in the order the labels were always placed in.
    for (const Control label :
         {Control::L_X_MAX, Control::L_X_MIN, Control::L_Y_MAX, Control::L_Y_MIN})
        changed(label);
}

}  // namespace nk::ui::graph
