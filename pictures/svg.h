#pragma once
// A picture of the graph window's frame as SVG: the drawing area with what was
// drawn since its last wipe, and the four axis labels with their raw texts.
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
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
// An axis label of this text as the picture draws it, in twips.
inline Size pictureLabelSize(const Text& text) {
    const auto n = static_cast<double>(text.size());
    return {static_cast<int>(std::lround(n * kLabelCharWidth * kTwipsPerPixel)),
            static_cast<int>(std::lround(kLabelHeight * kTwipsPerPixel))};
}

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
    // Where it comes in the picture: the lines first, then a plot's dots by the
    // step of its cycle they were set at, a painted dot after the plot's dot
    // drawn before it.
    int order = kLinesFirst;
    static constexpr int kLinesFirst = -2;
};

// The on and off runs of a line's dash pattern, in pixels; none for a solid line.
// Inline: the PNG writer, a module of its own, draws with it too.
inline std::vector<double> dashRuns(PenStyle style, double width) {
    std::vector<double> out;
    for (const int r : dashRuns(style)) out.push_back(r * width);
    return out;
}

// The mark a line drawn with this pen (logical ends already in the area's
// pixels) leaves in an area of width × height pixels, cut to it as the window's
// picture cuts it; none when nothing of it lies inside. A dot's likewise.
std::optional<Mark> lineMark(double ax, double ay, double bx, double by, int penWidth,
                             PenStyle style, int width, int height);
std::optional<Mark> dotMark(double cx, double cy, int penWidth, Rgb colour, int width, int height);

// Keeps what was drawn as numbers and writes it as SVG only for the picture: most
// of what the load and the handlers draw is wiped again before it is shown.
class SvgCanvas : public Canvas {
  public:
    // Whether a dot the same as one already drawn since the last wipe is kept
    // again. A window's plot sets the same dots again on every cycle: its
    // picture keeps one cycle's, however long it has run. One whose points never
    // repeat (RND) keeps, past a few cycles' worth, only dots that set other
    // pixels or another colour than those kept: at most one a pixel.
    enum class Repeats { Kept, Dropped };

    // The drawing area's size in pixels.
    SvgCanvas(int width, int height, Repeats repeats = Repeats::Kept)
        : width_(width), height_(height), repeats_(repeats) {}

    void wipe() override {
        for (std::vector<Mark>& b : byOrder_) b.clear();
        marks_.clear();
        marksDue_ = false;
        dots_.clear();
        cells_.clear();
        order_ = -1;
    }
    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    void setPenStyle(PenStyle style) override { penStyle_ = style; }
    int penWidth() const override { return penWidth_; }
    void line(double x1, double y1, double x2, double y2) override;
    void dot(float x, float y, Rgb colour) override;
    void plotDot(int step, float x, float y, Rgb colour) override;

    int width() const { return width_; }
    int height() const { return height_; }
    // What was drawn since the last wipe, in the picture's order (Mark::order).
    const std::vector<Mark>& marks() const;
    // The marks as SVG elements, one a line: the grid lines, then the dots.
    void writeShapes(std::string& out) const;
    // Logical coordinates to the area's pixels: 0 is the first pixel, 10000 the last.
    double px(double x) const { return x / kScale * (width_ - 1); }
    double py(double y) const { return (kScale - y) / kScale * (height_ - 1); }

  private:
    int width_, height_;
    Repeats repeats_;
    void keep(const Mark& m);

    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    int order_ = -1;  // the step of the plot's dot drawn last
    // The marks of each order (from Mark::kLinesFirst), as they came: a dot
    // joins its step's in constant time however many are kept.
    std::vector<std::vector<Mark>> byOrder_;
    // All of them in the picture's order, gathered when asked for.
    mutable std::vector<Mark> marks_;
    mutable bool marksDue_ = false;
    // The dots kept since the last wipe, when repeats are dropped: where, how
    // large and in which colour; and the pixels each sets, in its colour.
    std::set<std::tuple<double, double, double, double, std::uint32_t>> dots_;
    std::set<std::tuple<int, int, int, int, std::uint32_t>> cells_;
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
// The picture is the window as it is first shown, whatever size the window on
// the screen has and whichever strips it shows: its frame and drawing area as
// designed, the labels placed as the layout places them (with the texts they
// had then, measured as the picture draws them), with the texts they have now.
PictureLayout pictureLayout(const GraphView& view);

inline constexpr Rgb kFrameColour{0xf0, 0xf0, 0xf0};
inline constexpr Rgb kAreaColour{0xff, 0xff, 0xff};
inline constexpr double kLabelPixels = 12;  // the labels' font size

// The whole picture: the frame, the area at its place, the labels at theirs.
std::string svgPicture(const PictureLayout& layout, const SvgCanvas& area);
inline std::string svgPicture(const GraphView& view, const SvgCanvas& area) {
    return svgPicture(pictureLayout(view), area);
}

}  // namespace nk::ui::graph
