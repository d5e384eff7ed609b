// The grid and the axes: three layers a side, then the axes through 0.
#include <cmath>
#include <limits>

#include "graph/view.h"
#include "nkalo/nkalo.h"

namespace nk::ui::graph {

namespace {

// The first row whose bound the extent exceeds gives the step; the x side has one
// more row, for extents between 0.1 and 1.
double gridStep(double extent, bool xSide) {
    for (double bound = 10000000; bound >= 1; bound /= 10)
        if (extent > bound) return bound;
    if (xSide && extent > 0.1) return 0.1;
    return 10000;
}

constexpr double kLowest = std::numeric_limits<std::int32_t>::min();

}  // namespace

void GraphView::drowline(const Text& ziku, std::int32_t atai, std::int16_t width,
                         PenStyle idrawstyle) {
    canvas_.setPenWidth(width);
    canvas_.setPenStyle(idrawstyle);
    if (ziku == u"X") {
        const double w = N(Control::T_Width);
        if (w == 0) return;
        const double v = kScale * (atai - N(Control::T_Left)) / w;
        canvas_.line(v, 0, v, kScale);
    } else if (ziku == u"Y") {
        const double h = N(Control::T_height);
        if (h == 0) return;
        const double v = kScale * (atai - N(Control::T_SITA)) / h;
        canvas_.line(0, v, kScale, v);
    }
}

void GraphView::drowGrafu() {
    canvas_.wipe();
    strSiki_ = upperAscii(text(Control::TexSiki));
    // A plot its formula's effects paused starts again with the next redraw.
    if (pausedForEffects_ && !keepPause_) {
        pausedForEffects_ = false;
        changed(Control::TimDrow);
    }

    struct Layer {
        double factor;
        PenStyle style;
    };
    static constexpr Layer kLayers[] = {
        {1, PenStyle::Dot}, {5, PenStyle::DashDot}, {10, PenStyle::Solid}};

    // One layer: every value from the start up to the end by the step. Values
    // beyond 32 bits draw nothing: those below are skipped over at once, and the
    // first one above ends the layer (so a huge range, present only until a
    // handler clamps it, stays a short loop). Lines more than the area's own
    // extent outside it can leave no mark either; they are skipped the same way,
    // so a narrow width typed beside a stale right end (width "0.2a") stays cheap.
    auto layer = [this](const Text& ziku, double start, double step, double end, PenStyle style,
                        double origin, double extent) {
        const bool mapped = extent > 0;
        const double lowest = mapped ? std::fmax(kLowest, origin - extent) : kLowest;
        for (double i = start; i <= end; i += step) {
            if (i < lowest) {
                const double skip = std::ceil((lowest - i) / step) * step;
                if (!std::isfinite(skip) || i + skip == i) return;
                i += skip - step;
                continue;
            }
            if (mapped && i > origin + 2 * extent) return;
            const auto a = round32(i);
            if (!a) return;
            drowline(ziku, *a, 1, style);
            if (i + step == i) return;
        }
    };

    const double w = N(Control::T_Width), h = N(Control::T_height);
    const double s = gridStep(w, true), t = gridStep(h, false);
    const double L = N(Control::T_Left), R = N(Control::T_Right);
    for (const Layer& ly : kLayers) {
        const double step = s * ly.factor;
        layer(u"X", std::floor(L / s / ly.factor) * s * ly.factor, step, R, ly.style, L, w);
    }
    const double B = N(Control::T_SITA), U = N(Control::T_TOP);
    for (const Layer& ly : kLayers) {
        const double step = t * ly.factor;
        layer(u"Y", std::floor(B / t / ly.factor) * t * ly.factor, step, U, ly.style, B, h);
    }
    if (N(Control::T_SITA) * N(Control::T_TOP) <= 0) drowline(u"Y", 0, 2, PenStyle::Solid);
    if (N(Control::T_Right) * N(Control::T_Left) <= 0) drowline(u"X", 0, 2, PenStyle::Solid);
    canvas_.setPenWidth(2);
}

}  // namespace nk::ui::graph
