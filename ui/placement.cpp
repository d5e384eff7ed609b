#include "ui/placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace nk::ui {

void resizeOuter(QWidget* window, QSize outer) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    // An outer width of 400 with 16 of frame leaves 384, never less than 1.
    window->resize((outer - frame).expandedTo(QSize(1, 1)));
}

void centreAt(QWidget* window, QPoint middle) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(middle);
    window->move(frame.topLeft());
}

ScreenPlacement::ScreenPlacement(QWidget* window) : QObject(window), window_(window) {}

QMargins ScreenPlacement::frame() const {
    if (const QWindow* own = window_->windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    // The window manager frames the program's windows alike.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const QWindow* other = w->windowHandle();
        if (w != window_ && w->isVisible() && other && !other->frameMargins().isNull())
            return other->frameMargins();
    }
    return {};
}

void ScreenPlacement::fit(const QRect& room, const QMargins& frame) {
    const QSize most =
        (room.size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()))
            .expandedTo(window_->minimumSize());
    if (window_->width() > most.width() || window_->height() > most.height())
        window_->resize(window_->size().boundedTo(most));
}

void ScreenPlacement::place() {
    const QScreen* screen = window_->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = this->frame();
    fit(room, frame);
    QRect outer = QRect(QPoint(), window_->size()).marginsAdded(frame);
    outer.moveCenter(room.center());
    // As many steps as keep the frame on the screen, then round again.
    const int step = std::max(frame.top(), window_->fontMetrics().height() * 3 / 2);
    const int spare = std::min(room.right() - outer.right(), room.bottom() - outer.bottom());
    const int fits = std::max(0, spare) / std::max(1, step) + 1;
    const int offset = cascade_ % fits * step;
    outer.translate(offset, offset);
    outer.moveTopLeft({std::max(outer.left(), room.left()), std::max(outer.top(), room.top())});
    // The inner area's place: what the window system keeps, however it frames it.
    const QRect inner = outer.marginsRemoved(frame);
    window_->setGeometry(inner);
    placedAt_ = inner.topLeft();
    placedWith_ = frame;
}

bool ScreenPlacement::moved() const {
    return placedAt_ && window_->geometry().topLeft() != *placedAt_;
}

void ScreenPlacement::resized() {
    if (!shown_) return;  // the first show places it
    if (!moved()) return place();
    // Where the user put it, but whole on its screen.
    if (const QScreen* screen = window_->screen()) fit(screen->availableGeometry(), frame());
}

void ScreenPlacement::shown() {
    if (shown_) return;
    shown_ = true;
    place();
    if (QWindow* w = window_->windowHandle()) w->installEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        // Framed by now: placed again with its own frame, unless the user moved it.
        watched->removeEventFilter(this);
        if (!moved() && frame() != placedWith_) place();
    }
    return false;
}

}  // namespace nk::ui
