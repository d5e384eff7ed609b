#include "ui/graph/widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace nk::ui {

using graph::kScale;

DrawArea::DrawArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

int DrawArea::buttonNumber(Qt::MouseButtons buttons) {
    int n = 0;
    if (buttons & Qt::LeftButton) n |= 1;
    if (buttons & Qt::RightButton) n |= 2;
    if (buttons & Qt::MiddleButton) n |= 4;
    return n;
}

void DrawArea::ensureImage() {
    const qreal dpr = devicePixelRatioF();
    const QSize device(std::max(1, static_cast<int>(std::lround(width() * dpr))),
                       std::max(1, static_cast<int>(std::lround(height() * dpr))));
    if (image_.size() == device) return;
    image_ = QImage(device, QImage::Format_RGB32);
    image_.fill(Qt::white);
}

// 0 is the first pixel and 10000 the last, so the lines at both ends show.
QPointF DrawArea::toDevice(double x, double y) const {
    return {x / kScale * (image_.width() - 1), (kScale - y) / kScale * (image_.height() - 1)};
}

QPointF DrawArea::toLogical(QPointF p) const {
    const qreal dpr = devicePixelRatioF();
    const double w = std::max(1, image_.width() - 1), h = std::max(1, image_.height() - 1);
    return {p.x() * dpr / w * kScale, kScale - p.y() * dpr / h * kScale};
}

void DrawArea::wipe() {
    ensureImage();
    image_.fill(Qt::white);
    update();
}

void DrawArea::line(double x1, double y1, double x2, double y2) {
    ensureImage();
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    const qreal dpr = devicePixelRatioF();
    const qreal w = std::max<qreal>(1, penWidth_ * dpr);
    // Lines wholly outside leave no mark; not drawing them is only quicker.
    const QRectF bounds = QRectF(a, b).normalized().adjusted(-w, -w, w, w);
    if (!bounds.intersects(QRectF(0, 0, image_.width(), image_.height()))) return;
    Qt::PenStyle style = Qt::SolidLine;
    if (penStyle_ == graph::PenStyle::Dot) style = Qt::DotLine;
    if (penStyle_ == graph::PenStyle::DashDot) style = Qt::DashDotLine;
    QPainter p(&image_);
    p.setPen(QPen(Qt::black, w, style, Qt::FlatCap));
    p.drawLine(a, b);
    update();
}

void DrawArea::dot(float x, float y, graph::Rgb c) {
    ensureImage();
    const QPointF at = toDevice(x, y);
    const qreal size = std::max<qreal>(1, penWidth_ * devicePixelRatioF());
    const QRectF r(at.x() - size / 2, at.y() - size / 2, size, size);
    if (!r.intersects(QRectF(0, 0, image_.width(), image_.height()))) return;
    QPainter p(&image_);
    p.fillRect(r, QColor(c.r, c.g, c.b));
    update(QRectF(r.x() / devicePixelRatioF() - 1, r.y() / devicePixelRatioF() - 1,
                  r.width() / devicePixelRatioF() + 2, r.height() / devicePixelRatioF() + 2)
               .toAlignedRect());
}

void DrawArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QRectF(rect()), image_);
}

void DrawArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureImage();
}

void DrawArea::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(buttonNumber(e->button()), toLogical(e->position()), e->globalPosition().toPoint());
}

void DrawArea::mouseMoveEvent(QMouseEvent* e) {
    if (mouseMove) mouseMove(buttonNumber(e->buttons()), toLogical(e->position()));
}

void MouseLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(e);
}

void MouseLabel::mouseMoveEvent(QMouseEvent* e) {
    if (mouseMove) mouseMove(e);
}

void Frame::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(e);
}

}  // namespace nk::ui
