#include "rules/squeeze.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nk::ui {

namespace {

// The row as alternating gaps and controls, left to right: gap 0, control 0,
// gap 1, …, the last control, the right margin. Each part with its designed
// length and the least it may shrink to.
struct Part {
    int length = 0, least = 0;
};

struct Parts {
    std::vector<std::size_t> order;  // the controls by their left edges
    std::vector<Part> parts;
    std::vector<int> overhang;  // of each control in `order`: how far it runs under the next
};

Parts partsOf(std::span<const RowControl> row, int designed, int leastGap) {
    Parts p;
    p.order.resize(row.size());
    std::iota(p.order.begin(), p.order.end(), std::size_t{0});
    std::stable_sort(p.order.begin(), p.order.end(),
                     [&](std::size_t a, std::size_t b) { return row[a].left < row[b].left; });
    int at = 0;
    for (std::size_t k = 0; k < p.order.size(); ++k) {
        const RowControl& c = row[p.order[k]];
        const int next = k + 1 < p.order.size() ? row[p.order[k + 1]].left : designed;
        const int shown = std::max(0, std::min(c.width, next - c.left));
        const int gap = std::max(0, c.left - at);
        p.parts.push_back({gap, std::min(gap, leastGap)});
        p.parts.push_back({shown, std::min(shown, std::max(0, c.least))});
        p.overhang.push_back(c.width - shown);
        at = std::max(at, c.left) + shown;
    }
    const int margin = std::max(0, designed - at);
    p.parts.push_back({margin, std::min(margin, leastGap)});
    return p;
}

}  // namespace

int leastRoom(std::span<const RowControl> row, int designed, int leastGap) {
    int least = 0;
    for (const Part& part : partsOf(row, designed, leastGap).parts) least += part.least;
    return least;
}

std::vector<Span> squeezeRow(std::span<const RowControl> row, int designed, int room,
                             int leastGap) {
    std::vector<Span> out(row.size());
    if (room >= designed) {
        for (std::size_t i = 0; i < row.size(); ++i) out[i] = {row[i].left, row[i].width};
        return out;
    }
    const Parts p = partsOf(row, designed, leastGap);
    int spare = 0, total = 0;
    for (const Part& part : p.parts) {
        spare += part.length - part.least;
        total += part.length;
    }
    // Each part gives its share of what must go; what is given is rounded as a
    // running sum, so that the row adds up exactly.
    const double give = spare > 0 ? std::min(1.0, double(total - room) / spare) : 0;
    int designedEnd = 0, start = 0;
    double given = 0;
    for (std::size_t k = 0; k < p.parts.size(); ++k) {
        designedEnd += p.parts[k].length;
        given += (p.parts[k].length - p.parts[k].least) * give;
        // A part with nothing to spare keeps its length exactly.
        const int end = designedEnd - static_cast<int>(std::lround(given));
        if (k % 2 == 1) {
            const std::size_t c = (k - 1) / 2;
            out[p.order[c]] = {start, end - start + p.overhang[c]};
        }
        start = end;
    }
    // What runs under the next control still ends with the row.
    for (std::size_t c = 0; c < p.order.size(); ++c) {
        Span& s = out[p.order[c]];
        s.width = std::max(s.width - p.overhang[c], std::min(s.width, start - s.left));
    }
    return out;
}

}  // namespace nk::ui
