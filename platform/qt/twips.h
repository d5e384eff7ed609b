#pragma once
// The windows are designed in twips (1/1440 inch); Qt places widgets in
// device-independent pixels at the screen's logical DPI.
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace nk::qt {

class Twips {
  public:
    Twips(qreal dpiX, qreal dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}
    explicit Twips(const QWidget* w) : Twips(w->logicalDpiX(), w->logicalDpiY()) {}

    int x(int twips) const { return static_cast<int>(std::lround(twips * dpiX_ / 1440.0)); }
    int y(int twips) const { return static_cast<int>(std::lround(twips * dpiY_ / 1440.0)); }
    QSize size(int w, int h) const { return {x(w), y(h)}; }
    QRect rect(int left, int top, int w, int h) const { return {x(left), y(top), x(w), y(h)}; }

  private:
    qreal dpiX_, dpiY_;
};

// The windows give their outer size, frame included; the frame is known only once
// the window system has framed the window, so this runs again on the first show.
void resizeOuter(QWidget* window, QSize outer);

}  // namespace nk::qt
