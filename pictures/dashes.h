#pragma once
// The grid's dash patterns, one table for every drawing of the graph: the
// window's canvas, the page's, the SVG and the PNG writers.
#include <array>
#include <span>

#include "graph/canvas.h"

namespace nk::ui::graph {

// The on and off runs of a line, in pen widths, starting at its first end.
struct DashPattern {
    PenStyle style;
    std::span<const int> runs;  // none for a solid line
};
inline constexpr int kDotRuns[] = {1, 2};
inline constexpr int kDashDotRuns[] = {4, 2, 1, 2};
inline constexpr std::array<DashPattern, 3> kDashPatterns = {{
    {PenStyle::Solid, {}},
    {PenStyle::Dot, kDotRuns},
    {PenStyle::DashDot, kDashDotRuns},
}};

inline constexpr std::span<const int> dashRuns(PenStyle style) {
    for (const DashPattern& p : kDashPatterns)
        if (p.style == style) return p.runs;
    return {};
}

}  // namespace nk::ui::graph
