/*
 * Turns drawing calls in logical coordinates into pixel shapes and writes them out later as SVG
 * text. A line or dot is converted when drawn and stored with the pen width and style of that
 * moment, so later pen changes leave it alone. svgPicture builds the document around the area and
 * has writeShapes append the stored shapes in drawing order, which puts later ones on top.
 */
#include "ui/core/graph/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace nk::ui::graph {

namespace {

// Three decimals at most, trailing zeros dropped, always with a point: the
// process's locale (a comma in de_DE) must not reach the picture.
void appendNumber(std::string& out, double v) {
    // A sign, 309 integer digits, the point and three decimals make 314 characters, so the
    // conversion always has room.
    char buf[320];  // the widest double in fixed notation with three decimals
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr;
    // Only zeros behind a point may go: 2.500 becomes 2.5, and 100.000 stops at the point and
    // becomes 100.
    if (std::find(buf, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    // A tiny negative such as -0.0004 rounds to -0.000 and is trimmed to -0, which is written as
    // plain 0.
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

// One pass over the bytes, so the ampersand of an inserted entity is not escaped again; bytes of
// multi-byte UTF-8 characters match no case and pass unchanged.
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

void SvgCanvas::line(double x1, double y1, double x2, double y2) {
    const double ax = px(x1), ay = py(y1), bx = px(x2), by = py(y2);
    // A pen width below 1 counts as 1. The test below uses the line's bounding box widened by
    // this, so a slanted line that merely passes a corner is kept and left to the clip path.
    const double w = std::max(1, penWidth_);
    // Wholly outside: no mark, so no element.
    if (std::fmax(ax, bx) < -w || std::fmin(ax, bx) > width_ + w || std::fmax(ay, by) < -w ||
        std::fmin(ay, by) > height_ + w)
        return;
    shapes_.push_back({false, ax, ay, bx, by, w, penStyle_, {}});
}

void SvgCanvas::dot(float x, float y, Rgb colour) {
    const double cx = px(static_cast<double>(x)), cy = py(static_cast<double>(y));
    const double s = std::max(1, penWidth_);
    if (cx < -s || cx > width_ + s || cy < -s || cy > height_ + s) return;
    // The centre becomes a top left corner: centre 10 with side 3 starts at 8.5.
    shapes_.push_back({true, cx - s / 2, cy - s / 2, 0, 0, s, penStyle_, colour});
}

void SvgCanvas::writeShapes(std::string& out) const {
    const auto attribute = [&out](const char* name, double v) {
        out += name;
        appendNumber(out, v);
        out += '"';
    };
    for (const Shape& d : shapes_) {
        const double w = d.width;
        if (d.isDot) {
            attribute("<rect class=\"dot\" x=\"", d.x1);
            attribute(" y=\"", d.y1);
            attribute(" width=\"", w);
            attribute(" height=\"", w);
            out += " fill=\"";
            appendHex(out, d.colour);
            out += "\"/>\n";
            continue;
        }
        attribute("<line x1=\"", d.x1);
        attribute(" y1=\"", d.y1);
        attribute(" x2=\"", d.x2);
        attribute(" y2=\"", d.y2);
        attribute(" stroke-width=\"", w);
        // The on and off runs in pen widths, as the window's patterns have them.
        static constexpr double kDot[] = {1, 2}, kDashDot[] = {4, 2, 1, 2};
        std::span<const double> runs;
        if (d.style == PenStyle::Dot) runs = kDot;
        if (d.style == PenStyle::DashDot) runs = kDashDot;
        // The first run opens the attribute and the others follow a comma: DashDot at width 2
        // gives 8,4,2,4. With no runs the attribute is left out and the line is solid.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            out += i == 0 ? " stroke-dasharray=\"" : ",";
            appendNumber(out, runs[i] * w);
        }
        if (!runs.empty()) out += '"';
        out += "/>\n";
    }
}

std::string svgPicture(const GraphView& view, const SvgCanvas& area) {
    const Rect frame = view.geometry(Control::PicVal);
    const Rect d = view.geometry(Control::PicDrow);
    // At 15 twips to the pixel, 4500 twips give 300. PicDrow's geometry supplies only the area's
    // place; its size comes from the canvas, which scaled the shapes.
    const int fw = pixels(frame.width), fh = pixels(frame.height);
    const int ax = pixels(d.left), ay = pixels(d.top);
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(fw) +
         "\" height=\"" + std::to_string(fh) + "\" viewBox=\"0 0 " + std::to_string(fw) + " " +
         std::to_string(fh) + "\">\n";
    s += "<rect width=\"" + std::to_string(fw) + "\" height=\"" + std::to_string(fh) +
         "\" fill=\"#f0f0f0\"/>\n";
    // The clip rectangle needs no offset, because it is read in the coordinates of the translated
    // group that refers to it.
    s += "<defs><clipPath id=\"area\"><rect width=\"" + std::to_string(area.width()) +
         "\" height=\"" + std::to_string(area.height()) + "\"/></clipPath></defs>\n";
    s += "<g id=\"PicDrow\" transform=\"translate(" + std::to_string(ax) + "," +
         std::to_string(ay) + ")\">\n";
    s += "<rect width=\"" + std::to_string(area.width()) + "\" height=\"" +
         std::to_string(area.height()) + "\" fill=\"#ffffff\"/>\n";
    s += "<g clip-path=\"url(#area)\" stroke=\"#000000\" fill=\"none\" "
         "shape-rendering=\"crispEdges\">\n";
    area.writeShapes(s);
    s += "</g>\n</g>\n";
    for (Control label : {Control::L_X_MIN, Control::L_X_MAX, Control::L_Y_MAX, Control::L_Y_MIN}) {
        const Rect at = view.geometry(label);
        static constexpr const char* kIds[] = {"L_X_MIN", "L_X_MAX", "L_Y_MAX", "L_Y_MIN"};
        // The name is found by the label's distance from L_X_MIN, so kIds must follow the order of
        // the enumerators, whatever order the loop takes.
        const auto i =
            static_cast<std::size_t>(static_cast<int>(label) - static_cast<int>(Control::L_X_MIN));
        // SVG places text by its baseline, hence the ascent added to the top: 300 twips give 20 +
        // 11 = 31. Labels come after the groups are closed, so they are placed in the frame and
        // not clipped to the area.
        s += "<text id=\"" + std::string(kIds[i]) + "\" x=\"" + num(at.left / kTwipsPerPixel) +
             "\" y=\"" + num(at.top / kTwipsPerPixel + kLabelAscent) +
             "\" font-family=\"monospace\" font-size=\"12\" xml:space=\"preserve\">" +
             escapeXml(toUtf8(view.text(label))) + "</text>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace nk::ui::graph
