#pragma once
// The program's icon, which every window and the About box show.
#include <QIcon>

namespace nk::ui {

// The sizes the window icon is drawn in; the build lists them once
// (WINDOW_ICON_SIZES in app/CMakeLists.txt) and embeds a picture of each.
inline constexpr int kWindowIconSizes[] = {POKORAN_WINDOW_ICON_SIZES};

// At every size it was drawn in, crisp on high-DPI screens.
QIcon programIcon();

}  // namespace nk::ui
