#pragma once
// The windows are designed in twips (1/1440 inch), their controls placed from the
// rows of rules/places.h; Qt places widgets in device-independent pixels at the
// screen's logical DPI.
#include <QMargins>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "rules/places.h"
#include "ui/caption_fit.h"

namespace nk::ui {

class Twips {
  public:
    Twips(qreal dpiX, qreal dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
    // A window's twips: at the screen's DPI, grown with its captions (caption_fit.h).
    explicit Twips(const QWidget* w)
        : Twips(w->logicalDpiX() * captionScale(w), w->logicalDpiY() * captionScale(w)) {}

    int x(int twips) const { return static_cast<int>(std::lround(twips * dpiX_ / 1440.0)); }
    int y(int twips) const { return static_cast<int>(std::lround(twips * dpiY_ / 1440.0)); }
    QSize size(int w, int h) const { return {x(w), y(h)}; }
    QRect rect(int left, int top, int w, int h) const { return {x(left), y(top), x(w), y(h)}; }
    QRect rect(const Place& p) const { return rect(p.left, p.top, p.width, p.height); }
    // By its edges, so that places which meet in twips meet in pixels too.
    QRect edges(int left, int top, int w, int h) const {
        return {x(left), y(top), x(left + w) - x(left), y(top + h) - y(top)};
    }

    // Pixels back to twips.
    QPointF twips(QPointF pixels) const {
        return {pixels.x() * 1440.0 / dpiX_, pixels.y() * 1440.0 / dpiY_};
    }
    QSize twips(QSize pixels) const {
        const QPointF t = twips(QPointF(pixels.width(), pixels.height()));
        return {static_cast<int>(std::lround(t.x())), static_cast<int>(std::lround(t.y()))};
    }

  private:
    qreal dpiX_, dpiY_;
};

// Where `control` of `table` sits in `w`, in pixels.
inline QRect designed(const QWidget* w, std::span<const Place> table, std::string_view control) {
    return Twips(w).rect(place(table, control));
}

// The windows give their outer size, frame included; the frame is known only once
// the window system has framed the window, so this runs again on the first show.
void resizeOuter(QWidget* window, QSize outer);

// Moves a window so that the middle of its frame is at `middle`: the middle of
// the window that owns it.
void centreAt(QWidget* window, QPoint middle);

// A program window placed as a desktop's user expects it: centred on its
// screen with its whole frame on the screen, the window manager's frame
// counted. The frame is known only once the window manager has framed the
// window (until then another window of the program lends its frame), so the
// window is placed again then, and again after it grows by itself (a desktop
// font arriving after the first show), as long as the user has not moved it.
class ScreenPlacement : public QObject {
  public:
    explicit ScreenPlacement(QWidget* window);

    // Windows of a second program start a title bar lower and further right
    // for each program before it, as windows cascade.
    void setCascade(int steps) { cascade_ = steps; }
    // The window is first shown at its size: it is placed.
    void shown();
    // The window grew or shrank by itself.
    void resized();
    // The frame the window has, or is expected to have.
    QMargins frame() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    // Shrinks the window, if need be, so that its frame fits the screen.
    void fit(const QRect& room, const QMargins& frame);
    bool moved() const;

    QWidget* window_;
    int cascade_ = 0;
    bool shown_ = false;
    QMargins placedWith_;
    std::optional<QPoint> placedAt_;
};

}  // namespace nk::ui
