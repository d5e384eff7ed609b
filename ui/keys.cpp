/*
 * Turns Shift+F10 into a context-menu event sent straight to the focused control, placed in that
 * control's own coordinates.
 */
#include "ui/keys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

namespace nk::ui {

void requestMenu(QWidget* w) {
    if (!w || !w->isEnabled()) return;
    const QPoint at = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent e(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &e);
}

void openMenusOnShiftF10(QWidget* window) {
    auto* a = new QAction(window);
    a->setShortcut(Qt::SHIFT | Qt::Key_F10);
    a->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(a, &QAction::triggered, window, [window] {
        QWidget* focus = QApplication::focusWidget();
        // Focus may be nowhere or in another window of the program; the request then goes to the
        // window itself.
        requestMenu(focus && focus->window() == window ? focus : window);
    });
    window->addAction(a);
}

}  // namespace nk::ui
