#pragma once
// The program's start-up, before its first window: the style, the Japanese fonts
// with the 9-point face the windows were laid out for, and Qt's own Japanese
// texts (キャンセル) when they are installed. The windows take their fonts from it.
class QApplication;

namespace nk::app {

void startUp(QApplication& app);

}  // namespace nk::app
