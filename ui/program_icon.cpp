#include "ui/program_icon.h"

#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace nk::ui {

QIcon programIcon() {
    QIcon icon;
    for (int size : kWindowIconSizes) {
        // Told the format and not to guess, the reader takes Qt's own PNG
        // decoder; left to guess, it loads every image plugin to ask it first.
        QImageReader reader(u":/pokoran/pokoran-%1.png"_s.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace nk::ui
