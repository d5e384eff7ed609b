#include "ui/core/graph/svg.h"

#include <cmath>
#include <cstdio>

namespace nk::ui::graph {

namespace {

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string hex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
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

void SvgCanvas::line(double x1, double y1, double x2, double y2) {
    const double ax = px(x1), ay = py(y1), bx = px(x2), by = py(y2);
    const double w = std::max(1, penWidth_);
    // Wholly outside: no mark, so no element.
    if (std::fmax(ax, bx) < -w || std::fmin(ax, bx) > width_ + w || std::fmax(ay, by) < -w ||
        std::fmin(ay, by) > height_ + w)
        return;
    std::string dash;
    if (penStyle_ == PenStyle::Dot)
        dash = " stroke-dasharray=\"" + num(w) + "," + num(2 * w) + "\"";
    if (penStyle_ == PenStyle::DashDot)
        dash = " stroke-dasharray=\"" + num(4 * w) + "," + num(2 * w) + "," + num(w) + "," +
               num(2 * w) + "\"";
    shapes_.push_back("<line x1=\"" + num(ax) + "\" y1=\"" + num(ay) + "\" x2=\"" + num(bx) +
                      "\" y2=\"" + num(by) + "\" stroke-width=\"" + num(w) + "\"" + dash + "/>");
}

void SvgCanvas::dot(float x, float y, Rgb colour) {
    const double cx = px(static_cast<double>(x)), cy = py(static_cast<double>(y));
    const double s = std::max(1, penWidth_);
    if (cx < -s || cx > width_ + s || cy < -s || cy > height_ + s) return;
    shapes_.push_back("<rect class=\"dot\" x=\"" + num(cx - s / 2) + "\" y=\"" + num(cy - s / 2) +
                      "\" width=\"" + num(s) + "\" height=\"" + num(s) + "\" fill=\"" +
                      hex(colour) + "\"/>");
}

std::string svgPicture(const GraphView& view, const SvgCanvas& area) {
    const Rect frame = view.geometry(Control::PicVal);
    const Rect d = view.geometry(Control::PicDrow);
    const int fw = pixels(frame.width), fh = pixels(frame.height);
    const int ax = pixels(d.left), ay = pixels(d.top);
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(fw) +
         "\" height=\"" + std::to_string(fh) + "\" viewBox=\"0 0 " + std::to_string(fw) + " " +
         std::to_string(fh) + "\">\n";
    s += "<rect width=\"" + std::to_string(fw) + "\" height=\"" + std::to_string(fh) +
         "\" fill=\"#f0f0f0\"/>\n";
    s += "<defs><clipPath id=\"area\"><rect width=\"" + std::to_string(area.width()) +
         "\" height=\"" + std::to_string(area.height()) + "\"/></clipPath></defs>\n";
    s += "<g id=\"PicDrow\" transform=\"translate(" + std::to_string(ax) + "," +
         std::to_string(ay) + ")\">\n";
    s += "<rect width=\"" + std::to_string(area.width()) + "\" height=\"" +
         std::to_string(area.height()) + "\" fill=\"#ffffff\"/>\n";
    s += "<g clip-path=\"url(#area)\" stroke=\"#000000\" fill=\"none\" "
         "shape-rendering=\"crispEdges\">\n";
    for (const std::string& shape : area.shapes()) s += shape + "\n";
    s += "</g>\n</g>\n";
    for (Control label : {Control::L_X_MIN, Control::L_X_MAX, Control::L_Y_MAX, Control::L_Y_MIN}) {
        const Rect at = view.geometry(label);
        static constexpr const char* kIds[] = {"L_X_MIN", "L_X_MAX", "L_Y_MAX", "L_Y_MIN"};
        const auto i =
            static_cast<std::size_t>(static_cast<int>(label) - static_cast<int>(Control::L_X_MIN));
        s += "<text id=\"" + std::string(kIds[i]) + "\" x=\"" + num(at.left / kTwipsPerPixel) +
             "\" y=\"" + num(at.top / kTwipsPerPixel + kLabelAscent) +
             "\" font-family=\"monospace\" font-size=\"12\" xml:space=\"preserve\">" +
             escapeXml(toUtf8(view.text(label))) + "</text>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace nk::ui::graph
