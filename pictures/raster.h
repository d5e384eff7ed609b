#pragma once
// The whole pixels a mark of the picture covers, the one rule every drawing in
// pixels follows (the PNG writer's, the page's canvas), so that they all show
// the same curve: a pixel is set when its middle lies inside the mark, and a
// dashed line is on where its pattern is at the pixel's middle. Header-only:
// the PNG writer, a module of its own, draws with it too.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/svg.h"

namespace nk::ui::graph {

// The pixel indices whose middles lie in [lo, hi).
inline void pixelRange(double lo, double hi, int& first, int& last) {
    first = static_cast<int>(std::ceil(lo - 0.5));
    last = static_cast<int>(std::ceil(hi - 0.5));
}

// Whether the dash pattern is on at `along` pixels from the line's start.
inline bool dashOn(const std::vector<double>& runs, double along) {
    if (runs.empty()) return true;
    double period = 0;
    for (const double r : runs) period += r;
    double at = std::fmod(along, period);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (at < runs[i]) return i % 2 == 0;
        at -= runs[i];
    }
    return false;
}

// Calls fill(x0, y0, x1, y1) for rectangles of pixels [x0, x1) × [y0, y1) that
// together are the mark, moved by (dx, dy); they may reach past the picture.
template <class Fill>
void rasterMark(const Mark& m, double dx, double dy, Fill&& fill) {
    const auto rect = [&fill](double left, double top, double right, double bottom) {
        int x0, x1, y0, y1;
        pixelRange(left, right, x0, x1);
        pixelRange(top, bottom, y0, y1);
        if (x0 < x1 && y0 < y1) fill(x0, y0, x1, y1);
    };
    if (m.kind == Mark::Dot) return rect(m.x1 + dx, m.y1 + dy, m.x2 + dx, m.y2 + dy);
    const std::vector<double> runs = dashRuns(m.style, m.width);
    const double x1 = m.x1 + dx, y1 = m.y1 + dy, x2 = m.x2 + dx, y2 = m.y2 + dy;
    const double half = m.width / 2;
    if (x1 == x2 || y1 == y2) {
        // The band of its width about it, the pixels where the pattern is on
        // joined into runs.
        const bool upright = x1 == x2;
        const double across = upright ? x1 : y1;
        const double from = upright ? y1 : x1, to = upright ? y2 : x2;
        int i0, i1;
        pixelRange(std::min(from, to), std::max(from, to), i0, i1);
        const auto span = [&](int a, int b) {
            if (upright)
                rect(across - half, a, across + half, b);
            else
                rect(a, across - half, b, across + half);
        };
        int start = i0;
        for (int i = i0; i < i1; ++i) {
            if (dashOn(runs, std::abs(i + 0.5 - from) + m.dashOffset)) continue;
            if (start < i) span(start, i);
            start = i + 1;
        }
        if (start < i1) span(start, i1);
        return;
    }
    // Any other line, a step at a time along it.
    const double length = std::hypot(x2 - x1, y2 - y1);
    for (double s = 0; s <= length; s += 0.25) {
        if (!dashOn(runs, s + m.dashOffset)) continue;
        const double x = x1 + (x2 - x1) * s / length, y = y1 + (y2 - y1) * s / length;
        rect(x - half, y - half, x + half, y + half);
    }
}

}  // namespace nk::ui::graph
