#pragma once
// The keys both windows answer to beyond their controls' access keys, and the
// keyboard's way to a pop-up menu.
#include <QKeyCombination>

class QWidget;

namespace nk::ui {

inline constexpr QKeyCombination kHelpKey = Qt::Key_F1;
inline constexpr QKeyCombination kQuitKey = Qt::CTRL | Qt::Key_Q;
// ｸﾞﾗﾌﾓｰﾄﾞ(&M)'s own key: Alt+M belongs to the menu 数学関数(&M).
inline constexpr QKeyCombination kGraphKey = Qt::CTRL | Qt::Key_G;

// Shift+F10 opens the pop-up menu of the control with the keyboard focus, as the
// Menu key does (the window system turns that one into a pop-up request itself).
void openMenusOnShiftF10(QWidget* window);

// Sends a pop-up request from the keyboard to `w`, at its text cursor or middle.
void requestMenu(QWidget* w);

}  // namespace nk::ui
