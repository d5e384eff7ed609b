#pragma once
// The graph window's drawing area and its mouse-aware labels.
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <optional>

#include "base/text.h"
#include "graph/canvas.h"
#include "graph/view.h"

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
    // The arrow and page keys, which move the view; other keys go on as usual.
    std::function<void(graph::ViewKey key)> keyDown;

    static int buttonNumber(Qt::MouseButtons buttons);
    // The view's key for a key press; nothing for a key the area leaves alone.
    static std::optional<graph::ViewKey> viewKey(const QKeyEvent& event);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointF toDevice(double x, double y) const;

    QImage image_;
    qreal dpr_ = 1;  // the ratio the picture was made for
    int penWidth_ = 1;
    graph::PenStyle penStyle_ = graph::PenStyle::Solid;
};

// A scroll bar of the view. Qt's bars count up from the top, the view's
// vertical bar counts down (its top is the larger y), so that one keeps the
// view's values negated; it tells assistive tools the view's own values, the
// ends of the range it stands for, not the mirrored ones.
class ViewBar : public QScrollBar {
    Q_OBJECT
  public:
    // `sign` -1 for the bar whose values Qt keeps negated.
    ViewBar(Qt::Orientation o, int sign, QWidget* parent = nullptr)
        : QScrollBar(o, parent), sign_(sign) {}
    int viewValue() const { return sign_ * value(); }
    int viewMinimum() const { return sign_ > 0 ? minimum() : -maximum(); }
    int viewMaximum() const { return sign_ > 0 ? maximum() : -minimum(); }
    // As the user moves the bar.
    void setViewValue(int v) { setValue(sign_ * v); }

  private:
    int sign_;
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

// Laberr: a report over the drawing area, wrapped over the label's width and
// centred; only what does not fit the label's height is shortened, its marks
// kept whole on a row (a million-character report laid out whole made every
// repaint of the window slow).
class ErrorLabel : public MouseLabel {
    Q_OBJECT
  public:
    using MouseLabel::MouseLabel;
    // Shows as much of `report` as fits the label as it is sized.
    void setReport(const Text& report);
    // What it shows, row by row as it lays it out.
    QStringList rows() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();
    // `text` laid out in rows across the label; the rows' height.
    qreal layOut(QTextLayout& layout, const QString& text) const;

    Text report_;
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
