#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace nk::app {

namespace {

// Japanese gothic faces found on Linux desktops, best first.
const QStringList kGothicFaces = {u"Noto Sans CJK JP"_s, u"Noto Sans JP"_s, u"Source Han Sans JP"_s,
                                  u"IPAPGothic"_s,       u"IPAexGothic"_s,  u"VL PGothic"_s,
                                  u"TakaoPGothic"_s};
const QString kDesignFace = u"ＭＳ Ｐゴシック"_s;

// The first installed face alone: given the whole list, Qt looks for each face
// that is not there and its fallbacks before it settles, about a fifth of the
// start-up's work.
QStringList uiFamilies() {
    QStringList families{kDesignFace};
    families += kGothicFaces;
    // The installed names as they are: asking for each name would resolve it as
    // an alias through fontconfig, which costs more than the search it spares.
    const QStringList installed = QFontDatabase::families();
    for (const QString& face : families)
        if (installed.contains(face)) return {face};
    return families;
}

}  // namespace

void installJapaneseFonts() {
    QFont::insertSubstitutions(kDesignFace, kGothicFaces);
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, kGothicFaces);
}

QFont japaneseUiFont(qreal pointSize) {
    QFont f;
    f.setFamilies(uiFamilies());
    f.setPointSizeF(pointSize);
    return f;
}

}  // namespace nk::app
