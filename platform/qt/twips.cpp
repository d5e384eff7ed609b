/*
 * Turns an outer window size into a client size of at least 1x1.
 */
#include "platform/qt/twips.h"

namespace nk::qt {

void resizeOuter(QWidget* window, QSize outer) {
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->resize((outer - frame).expandedTo(QSize(1, 1)));
}

}  // namespace nk::qt
