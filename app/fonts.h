#pragma once
// "ＭＳ Ｐゴシック", the face the windows were designed for, falls back to the
// Japanese gothic fonts a Linux desktop has.
#include <QFont>

namespace nk::app {

void installJapaneseFonts();
// The face the design face resolves to, at `pointSize`.
QFont japaneseUiFont(qreal pointSize = 9);

}  // namespace nk::app
