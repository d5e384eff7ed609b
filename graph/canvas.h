#pragma once
// The drawing area as the graph code sees it: logical coordinates 0..10000 in x
// (left to right) and y (bottom to top) whatever its size in pixels, a pen with a
// width in pixels and a line style, and a persistent picture that only wipe clears.
#include <cstdint>
#include <vector>

namespace nk::ui::graph {

inline constexpr double kScale = 10000;  // logical width and height of the area

enum class PenStyle : int { Solid = 0, Dot = 2, DashDot = 3 };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kForeground{0, 0, 0};

class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void wipe() = 0;
    virtual void setPenWidth(int pixels) = 0;
    virtual void setPenStyle(PenStyle style) = 0;
    virtual int penWidth() const = 0;
    // In the foreground colour with the current pen; the area clips what falls outside.
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // One dot of the current pen width.
    virtual void dot(float x, float y, Rgb colour) = 0;
    // A dot of the plot, set at `step` of its cycle (0 for the cycle's first):
    // a canvas that keeps its dots may keep them in the cycle's order, however
    // far into the cycle it was wiped.
    virtual void plotDot(int step, float x, float y, Rgb colour) {
        (void)step;
        dot(x, y, colour);
    }
};

// Draws on two canvases at once: what a window shows, and the picture it keeps
// to be saved. The pen is the first one's.
class CanvasPair : public Canvas {
  public:
    CanvasPair(Canvas& first, Canvas& second) : first_(first), second_(second) {}
    void wipe() override {
        first_.wipe();
        second_.wipe();
    }
    void setPenWidth(int pixels) override {
        first_.setPenWidth(pixels);
        second_.setPenWidth(pixels);
    }
    void setPenStyle(PenStyle style) override {
        first_.setPenStyle(style);
        second_.setPenStyle(style);
    }
    int penWidth() const override { return first_.penWidth(); }
    void line(double x1, double y1, double x2, double y2) override {
        first_.line(x1, y1, x2, y2);
        second_.line(x1, y1, x2, y2);
    }
    void dot(float x, float y, Rgb colour) override {
        first_.dot(x, y, colour);
        second_.dot(x, y, colour);
    }
    void plotDot(int step, float x, float y, Rgb colour) override {
        first_.plotDot(step, x, y, colour);
        second_.plotDot(step, x, y, colour);
    }

  private:
    Canvas& first_;
    Canvas& second_;
};

// Keeps every call, for tests and benchmarks.
class RecordingCanvas : public Canvas {
  public:
    struct Line {
        double x1, y1, x2, y2;
        int width;
        PenStyle style;
    };
    struct Dot {
        float x, y;
        int width;
        Rgb colour;
    };

    // What was drawn since the last wipe.
    std::vector<Line> lines;
    std::vector<Dot> dots;
    int wipes = 0;

    void wipe() override {
        ++wipes;
        lines.clear();
        dots.clear();
    }
    void setPenWidth(int pixels) override { width_ = pixels; }
    void setPenStyle(PenStyle style) override { style_ = style; }
    int penWidth() const override { return width_; }
    PenStyle penStyle() const { return style_; }
    void line(double x1, double y1, double x2, double y2) override {
        lines.push_back({x1, y1, x2, y2, width_, style_});
    }
    void dot(float x, float y, Rgb colour) override { dots.push_back({x, y, width_, colour}); }

  private:
    int width_ = 1;
    PenStyle style_ = PenStyle::Solid;
};

}  // namespace nk::ui::graph
