#pragma once
// The platform's own style, but for the stock icons that a start-up need not make.
#include <QProxyStyle>

namespace nk::app {

// Qt's styles read their stock icons from PNG files by name, and a picture read
// by name makes Qt load every image plugin to ask it first. Every menu bar makes
// its overflow arrow at once, though it shows only in a window too narrow for
// its menus; made when first needed, it leaves the plugins unloaded at start-up.
class StartUpStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};

}  // namespace nk::app
