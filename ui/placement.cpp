/*
 * Sizes and positions windows by their outer frame, while QWidget::resize counts only the inside.
 */
#include "ui/placement.h"

#include <QScreen>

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

void centreOnScreen(QWidget* window) {
    if (const QScreen* s = window->screen()) centreAt(window, s->availableGeometry().center());
}

}  // namespace nk::ui
