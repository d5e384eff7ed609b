#pragma once
// A picture of the graph window's frame as SVG: the drawing area with what was
// drawn since its last wipe, and the four axis labels with their raw texts.
#include <cmath>
#include <string>
#include <vector>

#include "ui/core/graph/canvas.h"
#include "ui/core/graph/view.h"

namespace nk::ui::graph {

// Pixels of the picture: twips at 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15;
inline int pixels(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
// The axis labels as the picture draws them (monospace, 12 pixels), which is
// what a window without a toolkit measures them by.
inline constexpr double kLabelCharWidth = 7.2, kLabelHeight = 14, kLabelAscent = 11;

// Keeps what was drawn as numbers and writes it as SVG only for the picture: most
// of what the load and the handlers draw is wiped again before it is shown.
class SvgCanvas : public Canvas {
  public:
    // The drawing area's size in pixels.
    SvgCanvas(int width, int height) : width_(width), height_(height) {}

    void wipe() override { shapes_.clear(); }
    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    void setPenStyle(PenStyle style) override { penStyle_ = style; }
    int penWidth() const override { return penWidth_; }
    void line(double x1, double y1, double x2, double y2) override;
    void dot(float x, float y, Rgb colour) override;

    int width() const { return width_; }
    int height() const { return height_; }
    // The shapes drawn since the last wipe, as SVG elements, one a line.
    void writeShapes(std::string& out) const;
    // Logical coordinates to the area's pixels: 0 is the first pixel, 10000 the last.
    double px(double x) const { return x / kScale * (width_ - 1); }
    double py(double y) const { return (kScale - y) / kScale * (height_ - 1); }

  private:
    // A line from (x1, y1) to (x2, y2), or a dot with its top left corner at (x1, y1)
    // and a side of `width`; in the area's pixels.
    struct Shape {
        bool isDot;
        double x1, y1, x2, y2, width;
        PenStyle style;
        Rgb colour;
    };

    int width_, height_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    std::vector<Shape> shapes_;
};

// The whole picture: the frame, the area at its place, the labels at theirs.
std::string svgPicture(const GraphView& view, const SvgCanvas& area);

}  // namespace nk::ui::graph
