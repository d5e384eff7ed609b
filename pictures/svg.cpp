/*
 * Turns what is drawn in logical coordinates into marks cut to the drawing area, and the marks
 * into SVG text. A line or dot is put into the area's pixels, cut by lineMark or dotMark, and
 * filed by keep under its order; marks() joins those lists when asked after a change. Pen and step
 * are state of the canvas, so they must be set before the mark they are meant for. svgPicture
 * comes last, with the places from pictureLayout and the finished canvas.
 */
#include "pictures/svg.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/number_io.h"
#include "pictures/raster.h"

namespace nk::ui::graph {

namespace {

// Three decimals at most, trailing zeros dropped, always with a point: the
// process's locale (a comma in de_DE) must not reach the picture.
void appendNumber(std::string& out, double v) {
    char buf[kNumberRoom];
    char* end = writeFixed(v, 3, buf);
    // Zeros may go only behind a point: without this test a plain 100 would shrink to 1.
    if (std::find(buf, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    // A small negative number keeps its sign when rounded: -0.0004 becomes -0.000, is trimmed to
    // -0 and goes out as 0.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, end);
}

std::string num(double v) {
    std::string s;
    appendNumber(s, v);
    return s;
}

void appendHex(std::string& out, Rgb c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '#';
    for (const std::uint8_t part : {c.r, c.g, c.b}) {
        out += kDigits[part >> 4];
        out += kDigits[part & 15];
    }
}

std::string escapeXml(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

namespace {

// The part of the segment from a to b (a parameter t from 0 to 1) inside
// [lo, hi] along one axis; false when none is.
bool clipAxis(double a, double b, double lo, double hi, double& t0, double& t1) {
    // Both ends are equal on this axis: the division below would be by zero, and the segment is
    // inside or outside as a whole, so t0 and t1 stay.
    if (a == b) return a >= lo && a <= hi;
    // Where the segment crosses the bounds: from -10 to 30 within 0 and 20, at t = 0.25 and 0.75.
    // Running backwards it meets hi first, hence the swap.
    double ta = (lo - a) / (b - a), tb = (hi - a) / (b - a);
    if (ta > tb) std::swap(ta, tb);
    // Narrows the caller's range instead of setting it, so that a call for x and one for y
    // together leave the part inside both.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
}

}  // namespace

// Cut to the area as the window's picture cuts it: an upright or level line
// covers the whole pixels the window sets (its width centred on the pixel), then
// as much of them as lies inside; any other line keeps the part of it inside.
std::optional<Mark> lineMark(double ax, double ay, double bx, double by, int penWidth,
                             PenStyle style, int width, int height) {
    const int w = std::max(1, penWidth);
    double stroke = w;
    const bool upright = ax == bx, level = ay == by;
    if (upright || level) {
        double& across = upright ? ax : ay;
        const double limit = upright ? width : height;
        // The halving is of whole numbers, so an even width has its extra pixel on the far side:
        // width 4 at 10 covers 9 to 13. Width 3 at 0 would cover -1 to 2 and is cut to 0 to 2.
        const double first = std::max(0.0, std::round(across) - (w - 1) / 2);
        const double last = std::min(limit, std::round(across) - (w - 1) / 2 + w);
        if (first >= last) return std::nullopt;
        // A stroke spreads half its width to both sides, so the band 0 to 2 becomes a line at 1, 2
        // wide. The other end must move along: rasterMark knows an upright or level line by its
        // equal coordinates.
        across = (first + last) / 2;
        stroke = last - first;
        (upright ? bx : by) = across;
    }
    double t0 = 0, t1 = 1;
    if (!clipAxis(ax, bx, 0, width, t0, t1) || !clipAxis(ay, by, 0, height, t0, t1))
        return std::nullopt;
    const double dx = bx - ax, dy = by - ay;
    // The dash pattern goes on as if the line had not been cut: t0 = 0.25 on a length of 40 gives
    // an offset of 10 pixels.
    return Mark{Mark::Line,   ax + t0 * dx,     ay + t0 * dy, ax + t1 * dx,
                ay + t1 * dy, stroke,           style,        t0 * std::hypot(dx, dy),
                {},           Mark::kLinesFirst};
}

std::optional<Mark> dotMark(double cx, double cy, int penWidth, Rgb colour, int width, int height) {
    const double s = std::max(1, penWidth);
    // A square about the point, cut at the area's edges: size 2 at 0 keeps 0 to 1. Corners may lie
    // between pixels.
    const double left = std::max(0.0, cx - s / 2), top = std::max(0.0, cy - s / 2);
    const double right = std::min<double>(width, cx + s / 2);
    const double bottom = std::min<double>(height, cy + s / 2);
    if (left >= right || top >= bottom) return std::nullopt;
    return Mark{Mark::Dot, left, top, right, bottom, s, PenStyle::Solid, 0, colour};
}

void SvgCanvas::line(double x1, double y1, double x2, double y2) {
    if (const auto m =
            lineMark(px(x1), py(y1), px(x2), py(y2), penWidth_, penStyle_, width_, height_))
        keep(*m);
}

// In place by its order, after the marks of the same order: a plot wiped in the
// middle of its cycle keeps its dots as one that started with the cycle does.
void SvgCanvas::keep(const Mark& m) {
    // Lines, at order -2, go to index 0, dots painted before any plot dot to 1, step 0 to 2.
    const auto at = static_cast<std::size_t>(std::max(0, m.order - Mark::kLinesFirst));
    if (at >= byOrder_.size()) byOrder_.resize(at + 1);
    byOrder_[at].push_back(m);
    marksDue_ = true;
}

const std::vector<Mark>& SvgCanvas::marks() const {
    if (marksDue_) {
        marks_.clear();
        for (const std::vector<Mark>& b : byOrder_) marks_.insert(marks_.end(), b.begin(), b.end());
        marksDue_ = false;
    }
    return marks_;
}

void SvgCanvas::plotDot(int step, float x, float y, Rgb colour) {
    // Stays set after the call, even if the dot falls outside the area, so that a dot painted next
    // is filed behind this step's.
    order_ = step;
    dot(x, y, colour);
}

void SvgCanvas::dot(float x, float y, Rgb colour) {
    auto m = dotMark(px(static_cast<double>(x)), py(static_cast<double>(y)), penWidth_, colour,
                     width_, height_);
    if (!m) return;
    if (repeats_ == Repeats::Dropped) {
        const std::uint32_t rgb =
            std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
        const std::tuple exact{m->x1, m->y1, m->x2, m->y2, rgb};
        // The first dot with these corners and this colour stays where it is, under the order it
        // was set at.
        if (dots_.contains(exact)) return;
        int x0, x1, y0, y1;
        pixelRange(m->x1, m->x2, x0, x1);
        pixelRange(m->y1, m->y2, y0, y1);
        // Noted while all new dots are still kept, too, so that the pixels already set are known
        // once the limit is reached.
        const bool freshPixels = cells_.insert({x0, y0, x1, y1, rgb}).second;
        // A few cycles' worth, so that a plot that repeats keeps every dot of its cycle.
        constexpr auto kEveryDot = static_cast<std::size_t>(4 * kTicksPerCycle);
        if (!freshPixels && dots_.size() >= kEveryDot) return;
        dots_.insert(exact);
    }
    m->order = order_;
    keep(*m);
}

void SvgCanvas::writeShapes(std::string& out) const {
    const auto attribute = [&out](const char* name, double v) {
        out += name;
        appendNumber(out, v);
        out += '"';
    };
    out += "<g id=\"grid\" stroke=\"#000000\" fill=\"none\">\n";
    for (const Mark& m : marks()) {
        if (m.kind != Mark::Line) continue;
        attribute("<line x1=\"", m.x1);
        attribute(" y1=\"", m.y1);
        attribute(" x2=\"", m.x2);
        attribute(" y2=\"", m.y2);
        attribute(" stroke-width=\"", m.width);
        const std::vector<double> runs = dashRuns(m.style, m.width);
        // The first run opens the attribute and later ones follow a comma: 6 and 2 give "6,2". A
        // solid line has no runs and gets no attribute.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            out += i == 0 ? " stroke-dasharray=\"" : ",";
            appendNumber(out, runs[i]);
        }
        if (!runs.empty()) out += '"';
        if (!runs.empty() && m.dashOffset > 0) attribute(" stroke-dashoffset=\"", m.dashOffset);
        out += "/>\n";
    }
    // The dots after the lines, as the window sets them over its grid.
    out += "</g>\n<g id=\"dots\">\n";
    for (const Mark& m : marks()) {
        if (m.kind != Mark::Dot) continue;
        attribute("<rect x=\"", m.x1);
        attribute(" y=\"", m.y1);
        attribute(" width=\"", m.x2 - m.x1);
        attribute(" height=\"", m.y2 - m.y1);
        out += " fill=\"";
        appendHex(out, m.colour);
        out += "\"/>\n";
    }
    out += "</g>\n";
}

PictureLayout pictureLayout(const GraphView& view) {
    const Rect frame = GraphView::designedFrame();
    const Rect d = GraphView::designedArea();
    std::array<Size, kLabelCount> sizes{};
    for (std::size_t k = 0; k < sizes.size(); ++k)
        sizes[k] = pictureLabelSize(view.labelsPlacedWith()[k]);
    const std::array<Rect, kLabelCount> places = axisLabelPlaces(frame, d, sizes);
    PictureLayout p;
    p.width = pixels(frame.width);
    p.height = pixels(frame.height);
    p.areaLeft = pixels(d.left);
    p.areaTop = pixels(d.top);
    static constexpr std::pair<Control, const char*> kLabels[] = {{Control::L_X_MIN, "L_X_MIN"},
                                                                  {Control::L_X_MAX, "L_X_MAX"},
                                                                  {Control::L_Y_MAX, "L_Y_MAX"},
                                                                  {Control::L_Y_MIN, "L_Y_MIN"}};
    for (const auto& [label, id] : kLabels) {
        const Rect at = places[static_cast<std::size_t>(labelSlot(label))];
        // SVG places text by its baseline: a top of 150 twips is 10 pixels, and the ascent of 11
        // puts the baseline at 21.
        p.labels.push_back({id, at.left / kTwipsPerPixel, at.top / kTwipsPerPixel + kLabelAscent,
                            toUtf8(view.text(label))});
    }
    return p;
}

std::string svgPicture(const PictureLayout& p, const SvgCanvas& area) {
    const auto colour = [](Rgb c) {
        std::string s;
        appendHex(s, c);
        return s;
    };
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(p.width) +
         "\" height=\"" + std::to_string(p.height) + "\" viewBox=\"0 0 " + std::to_string(p.width) +
         " " + std::to_string(p.height) + "\">\n";
    s += "<rect width=\"" + std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) +
         "\" fill=\"" + colour(kFrameColour) + "\"/>\n";
    // The marks count from the area's corner, and this group moves them to its place in the frame.
    // It must be closed before the labels, whose places count from the frame's corner.
    s += "<g id=\"PicDrow\" transform=\"translate(" + std::to_string(p.areaLeft) + "," +
         std::to_string(p.areaTop) + ")\" shape-rendering=\"crispEdges\">\n";
    s += "<rect width=\"" + std::to_string(area.width()) + "\" height=\"" +
         std::to_string(area.height()) + "\" fill=\"" + colour(kAreaColour) + "\"/>\n";
    area.writeShapes(s);
    s += "</g>\n";
    // Without xml:space the blank a label begins with would be lost.
    for (const PictureLayout::Label& l : p.labels)
        s += "<text id=\"" + std::string(l.id) + "\" x=\"" + num(l.left) + "\" y=\"" +
             num(l.baseline) + "\" font-family=\"monospace\" font-size=\"" + num(kLabelPixels) +
             "\" xml:space=\"preserve\">" + escapeXml(l.text) + "</text>\n";
    s += "</svg>\n";
    return s;
}

}  // namespace nk::ui::graph
