#pragma once
// A picture of the graph window's frame as SVG: the drawing area with what was
// drawn since its last wipe, and the four axis labels with their raw texts.
#include <cmath>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/view.h"
#include "pictures/dashes.h"

namespace nk::ui::graph {

// Pixels of the picture: twips at 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15;
inline int pixels(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
// The axis labels as the picture draws them (monospace, 12 pixels), which is
// what a window without a toolkit measures them by.
inline constexpr double kLabelCharWidth = 7.2, kLabelHeight = 14, kLabelAscent = 11;

// A mark of the picture, cut to the drawing area, in the area's pixels: every
// renderer shows it alike, none needs to clip (some, ImageMagick's own among
// them, ignore a clip path and draw nothing).
struct Mark {
    enum Kind { Line, Dot } kind;
    // A line's ends; a dot's top left and bottom right corners.
    double x1, y1, x2, y2;
    double width;       // a line's stroke, whole pixels as the window draws it
    PenStyle style;     // a line's
    double dashOffset;  // how far into its pattern a line cut at its start begins
    Rgb colour;         // a dot's; lines are black
};

// The on and off runs of a line's dash pattern, in pixels; none for a solid line.
// Inline: the PNG writer, a module of its own, draws with it too.
inline std::vector<double> dashRuns(PenStyle style, double width) {
    std::vector<double> out;
    for (const int r : dashRuns(style)) out.push_back(r * width);
    return out;
}

// Keeps what was drawn as numbers and writes it as SVG only for the picture: most
// of what the load and the handlers draw is wiped again before it is shown.
class SvgCanvas : public Canvas {
  public:
    // The drawing area's size in pixels.
    SvgCanvas(int width, int height) : width_(width), height_(height) {}

    void wipe() override { marks_.clear(); }
    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    void setPenStyle(PenStyle style) override { penStyle_ = style; }
    int penWidth() const override { return penWidth_; }
    void line(double x1, double y1, double x2, double y2) override;
    void dot(float x, float y, Rgb colour) override;

    int width() const { return width_; }
    int height() const { return height_; }
    // What was drawn since the last wipe, in order.
    const std::vector<Mark>& marks() const { return marks_; }
    // The marks as SVG elements, one a line: the grid lines, then the dots.
    void writeShapes(std::string& out) const;
    // Logical coordinates to the area's pixels: 0 is the first pixel, 10000 the last.
    double px(double x) const { return x / kScale * (width_ - 1); }
    double py(double y) const { return (kScale - y) / kScale * (height_ - 1); }

  private:
    int width_, height_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    std::vector<Mark> marks_;
};

// Where the picture puts its parts, in its pixels: the frame's size, the drawing
// area's corner in it, and each axis label's text at its place (left, baseline).
struct PictureLayout {
    int width = 0, height = 0;
    int areaLeft = 0, areaTop = 0;
    struct Label {
        const char* id;
        double left, baseline;
        std::string text;  // UTF-8, leading blank included
    };
    std::vector<Label> labels;
};
PictureLayout pictureLayout(const GraphView& view);

inline constexpr Rgb kFrameColour{0xf0, 0xf0, 0xf0};
inline constexpr Rgb kAreaColour{0xff, 0xff, 0xff};
inline constexpr double kLabelPixels = 12;  // the labels' font size

// The whole picture: the frame, the area at its place, the labels at theirs.
std::string svgPicture(const GraphView& view, const SvgCanvas& area);

}  // namespace nk::ui::graph
