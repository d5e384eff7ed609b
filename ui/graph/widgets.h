#pragma once
// The graph window's drawing area and its mouse-aware labels.
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "graph/canvas.h"

namespace nk::ui {

// PicDrow: a white area with a persistent picture at the screen's device pixel
// ratio, drawn through the graph's Canvas and only copied on paint.
class DrawArea : public QWidget, public graph::Canvas {
    Q_OBJECT
  public:
    explicit DrawArea(QWidget* parent = nullptr);

    // Makes the picture match the area's size and pixel ratio (white when new).
    void ensureImage();
    const QImage& image() const { return image_; }
    // Logical area coordinates of a point in widget pixels.
    QPointF toLogical(QPointF widgetPos) const;

    void wipe() override;
    void setPenWidth(int pixels) override { penWidth_ = pixels; }
    void setPenStyle(graph::PenStyle style) override { penStyle_ = style; }
    int penWidth() const override { return penWidth_; }
    void line(double x1, double y1, double x2, double y2) override;
    void dot(float x, float y, graph::Rgb colour) override;

    // What the area shows, in words, for assistive tools.
    std::function<QString()> describe;

    // Mouse: button numbers as the handlers count them (left 1, right 2, middle 4).
    std::function<void(int button, QPointF logical, QPoint global)> mouseUp;
    std::function<void(int buttons, QPointF logical)> mouseMove;

    static int buttonNumber(Qt::MouseButtons buttons);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QPointF toDevice(double x, double y) const;

    QImage image_;
    qreal dpr_ = 1;  // the ratio the picture was made for
    int penWidth_ = 1;
    graph::PenStyle penStyle_ = graph::PenStyle::Solid;
};

// A label that reports a released mouse button, for the pop-up menu.
class MouseLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    std::function<void(QMouseEvent* event)> mouseUp;
    std::function<void(QMouseEvent* event)> mouseMove;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// PicVal, the frame around the drawing area: its releases go to paint mode.
class Frame : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    std::function<void(QMouseEvent* event)> mouseUp;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace nk::ui
