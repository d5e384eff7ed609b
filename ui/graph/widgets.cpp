/*
 * Draws the graph into an image that outlives repaints, and hands mouse and key input to callbacks
 * the owner sets. Drawing calls take logical coordinates, map them to device pixels, write to the
 * image and request a repaint; painting copies the image and adds the focus edge. A change of the
 * image's size starts a new white one, so the graph must be drawn again. The report label keeps
 * the full text and derives the shown text from it when the report or its size changes; fitting,
 * listing rows and painting share one layout routine.
 */
#include "ui/graph/widgets.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <span>

#include "base/shown_text.h"
#include "pictures/dashes.h"
#include "platform/qt/qt_platform.h"

namespace nk::ui {

using graph::kScale;

DrawArea::DrawArea(QWidget* parent) : QWidget(parent) {
    // Qt skips erasing the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(false);
}

int DrawArea::buttonNumber(Qt::MouseButtons buttons) {
    int n = 0;
    // The values are bits, so left and right held together give 3.
    if (buttons & Qt::LeftButton) n |= 1;
    if (buttons & Qt::RightButton) n |= 2;
    if (buttons & Qt::MiddleButton) n |= 4;
    return n;
}

void DrawArea::ensureImage() {
    const qreal dpr = devicePixelRatioF();
    dpr_ = dpr;
    // At least one pixel each way, since a zero size would give a null image. A width of 301 at
    // ratio 1.5 becomes 452.
    const QSize device(std::max(1, static_cast<int>(std::lround(width() * dpr))),
                       std::max(1, static_cast<int>(std::lround(height() * dpr))));
    // An unchanged size keeps what is drawn; otherwise the old picture is dropped, not scaled.
    if (image_.size() == device) return;
    image_ = QImage(device, QImage::Format_RGB32);
    image_.fill(Qt::white);
}

// 0 is the first pixel and 10000 the last, so the lines at both ends show.
QPointF DrawArea::toDevice(double x, double y) const {
    // y is flipped, as image rows count downwards: in an image 201 pixels each way, the middle
    // maps to pixel 100 and the largest y to row 0.
    return {x / kScale * (image_.width() - 1), (kScale - y) / kScale * (image_.height() - 1)};
}

QPointF DrawArea::toLogical(QPointF p) const {
    const qreal dpr = dpr_;
    // The floor of 1 avoids dividing by zero for an image one pixel wide or high.
    const double w = std::max(1, image_.width() - 1), h = std::max(1, image_.height() - 1);
    return {p.x() * dpr / w * kScale, kScale - p.y() * dpr / h * kScale};
}

void DrawArea::wipe() {
    ensureImage();
    image_.fill(Qt::white);
    update();
    // Every change of the formula or the ranges redraws from a wipe.
    if (QAccessible::isActive()) {
        QAccessibleEvent e(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&e);
    }
}

// Grid lines are all upright or level: they are written straight into the
// picture's pixels, which keeps a redraw cheap enough for every keystroke.
void DrawArea::line(double x1, double y1, double x2, double y2) {
    if (image_.isNull()) ensureImage();
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    const int w = std::max(1, static_cast<int>(std::lround(penWidth_ * dpr_)));
    // Exact comparison works here because equal inputs go through the same arithmetic. A line of
    // no length counts as both and is drawn as upright.
    const bool upright = a.x() == b.x(), level = a.y() == b.y();
    const std::span<const int> runs = graph::dashRuns(penStyle_);
    if (!upright && !level) {
        QPen pen(Qt::black, w, Qt::SolidLine, Qt::FlatCap);
        // Qt measures dashes in pen widths, which matches the runs multiplied by w below.
        if (!runs.empty()) pen.setDashPattern(QList<qreal>(runs.begin(), runs.end()));
        QPainter p(&image_);
        p.setPen(pen);
        p.drawLine(a, b);
        update();
        return;
    }
    // Across the line: w pixels centred on it. Along it: from a to b.
    const double across = upright ? a.x() : a.y();
    const double from = upright ? a.y() : a.x(), to = upright ? b.y() : b.x();
    const int limitAcross = upright ? image_.width() : image_.height();
    const int limitAlong = upright ? image_.height() : image_.width();
    // With the line at pixel 10, a width of 3 covers 9 to 11 and a width of 2 covers 10 and 11.
    const int c0 = static_cast<int>(std::lround(across)) - (w - 1) / 2;
    const int first = std::max(c0, 0), last = std::min(c0 + w, limitAcross);
    if (first >= last) return;
    const int start = static_cast<int>(std::lround(from)), end = static_cast<int>(std::lround(to));
    const int step = end >= start ? 1 : -1;
    const QRgb black = qRgb(0, 0, 0);
    QRgb* bits = reinterpret_cast<QRgb*>(image_.bits());  // detaches once, not per pixel
    // Counted in pixels, from bytesPerLine and not the width, because rows may be padded.
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    auto put = [&](int i) {
        // Positions off the image are skipped but still counted by the loop, so clipping does not
        // shift the dashes.
        if (i < 0 || i >= limitAlong) return;
        for (int c = first; c < last; ++c) bits[upright ? i * stride + c : c * stride + i] = black;
    };
    // The pattern starts at a, run by run.
    std::size_t run = 0;
    // Even runs are ink and odd ones gaps: runs of 3 and 1 at width 2 paint 6 pixels, then skip 2.
    int left = runs.empty() ? 0 : runs[0] * w;
    for (int i = start;; i += step) {
        if (runs.empty() || run % 2 == 0) put(i);
        if (!runs.empty() && --left == 0) {
            run = (run + 1) % runs.size();
            left = runs[run] * w;
        }
        // Tested after drawing, so the end pixel is included and a line of no length still gets
        // one.
        if (i == end) break;
    }
    update();
}

void DrawArea::dot(float x, float y, graph::Rgb c) {
    if (image_.isNull()) ensureImage();
    const QPointF at = toDevice(x, y);
    const int size = std::max(1, static_cast<int>(std::lround(penWidth_ * dpr_)));
    const int left = static_cast<int>(std::lround(at.x())) - (size - 1) / 2;
    const int top = static_cast<int>(std::lround(at.y())) - (size - 1) / 2;
    const QRect r = QRect(left, top, size, size).intersected(image_.rect());
    if (r.isEmpty()) return;
    const QRgb colour = qRgb(c.r, c.g, c.b);
    for (int py = r.top(); py <= r.bottom(); ++py) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(py));
        for (int px = r.left(); px <= r.right(); ++px) row[px] = colour;
    }
    const qreal dpr = dpr_;
    // Back in widget pixels, with one spare on each side because a fractional ratio can spread a
    // dot over neighbouring pixels.
    update(QRectF(r.x() / dpr - 1, r.y() / dpr - 1, r.width() / dpr + 2, r.height() / dpr + 2)
               .toAlignedRect());
}

void DrawArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QRectF(rect()), image_);
    // Over the picture, not in it: an edge in the highlight colour where the keyboard is.
    if (hasFocus()) {
        // The pen is 2 wide, so insetting the rectangle by 1 keeps the edge inside the widget.
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void DrawArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureImage();
}

void DrawArea::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp)
        mouseUp(buttonNumber(e->button()), toLogical(e->position()), e->globalPosition().toPoint());
}

// Passes all the buttons held during the move, whereas a release passes just the one let go.
void DrawArea::mouseMoveEvent(QMouseEvent* e) {
    if (mouseMove) mouseMove(buttonNumber(e->buttons()), toLogical(e->position()));
}

std::optional<graph::ViewKey> DrawArea::viewKey(const QKeyEvent& e) {
    using graph::ViewKey;
    // The keypad flag is dropped so that the keypad's arrows work like the others.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    if (mods != Qt::NoModifier && !ctrl) return std::nullopt;
    // Ctrl with an arrow moves a page, as Page Up and Page Down do upright.
    switch (e.key()) {
        case Qt::Key_Left: return ctrl ? ViewKey::PageLeft : ViewKey::Left;
        case Qt::Key_Right: return ctrl ? ViewKey::PageRight : ViewKey::Right;
        case Qt::Key_Up: return ctrl ? ViewKey::PageUp : ViewKey::Up;
        case Qt::Key_Down: return ctrl ? ViewKey::PageDown : ViewKey::Down;
        case Qt::Key_PageUp: return ctrl ? ViewKey::PageLeft : ViewKey::PageUp;
        case Qt::Key_PageDown: return ctrl ? ViewKey::PageRight : ViewKey::PageDown;
        default: return std::nullopt;
    }
}

void DrawArea::keyPressEvent(QKeyEvent* e) {
    const auto key = viewKey(*e);
    // The base class ignores the key, which lets it travel on to the parent widget.
    if (!key || !keyDown) return QWidget::keyPressEvent(e);
    keyDown(*key);
    e->accept();
}

void MouseLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(e);
}

void MouseLabel::mouseMoveEvent(QMouseEvent* e) {
    if (mouseMove) mouseMove(e);
}

void ErrorLabel::setReport(const Text& report) {
    if (report == report_) return;
    // The whole report is kept, so a label that grows later can show more of it.
    report_ = report;
    fit();
}

void ErrorLabel::resizeEvent(QResizeEvent* event) {
    MouseLabel::resizeEvent(event);
    fit();
}

qreal ErrorLabel::layOut(QTextLayout& layout, const QString& text) const {
    QString rows = text;
    // QTextLayout does not break rows at a newline, only at the separator. One character replaces
    // one, so positions in the text stay the same.
    rows.replace(u'\n', QChar::LineSeparator);
    layout.setText(rows);
    layout.setFont(font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

void ErrorLabel::fit() {
    const QFontMetrics fm(font());
    // Rows and characters per row are estimates from the font, at least 1 each; the callback below
    // measures the real layout.
    const int rows = std::max(1, height() / std::max(1, fm.lineSpacing()));
    const int perRow = std::max(1, width() / std::max(1, fm.horizontalAdvance(u'x')));
    const QString best = qt::displayText(shortenToArea(report_, rows, perRow, [&](const Text& t) {
        QTextLayout layout;
        return layOut(layout, qt::displayText(t)) <= height();
    }));
    // Painting and rows() lay out this shortened text again, so both agree with what was measured
    // here.
    setText(best);
    setAccessibleDescription(best);
    update();
}

QStringList ErrorLabel::rows() const {
    QTextLayout layout;
    layOut(layout, text());
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i)
        out << layout.text().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    return out;
}

void ErrorLabel::paintEvent(QPaintEvent*) {
    QTextLayout layout;
    const qreal h = layOut(layout, text());
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Centres the rows vertically: 40 high in a label of 100, they start at 30.
    layout.draw(&p, QPointF(0, (height() - h) / 2));
}

// The base handler is not called, so the release stays here and does not pass to the parent.
void Frame::mouseReleaseEvent(QMouseEvent* e) {
    if (mouseUp) mouseUp(e);
}

}  // namespace nk::ui
