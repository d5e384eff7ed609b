// What the program sets up before its first window (the main of these tests does
// it too): the icon, the style's deferred stock icons and the Japanese fonts.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>

#include "app/fonts.h"
#include "ui/program_icon.h"

using namespace Qt::StringLiterals;

namespace nk::app {
namespace {

// Both are made without Qt's image plugins; they must still be whole pictures.
TEST(StartUp, IconsReadWithoutImagePluginsAreWhole) {
    const QIcon icon = ui::programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), static_cast<qsizetype>(std::size(ui::kWindowIconSizes)));
    for (int size : ui::kWindowIconSizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size)) << size;
    }
    // The menu bar's overflow arrow, made only when first drawn.
    for (auto arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = QApplication::style()->standardIcon(arrow);
        EXPECT_FALSE(deferred.isNull());
        const QImage picture = deferred.pixmap(QSize(16, 16), 1.0).toImage();
        ASSERT_FALSE(picture.isNull());
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << "the arrow has visible pixels";
    }
}

TEST(StartUp, DesignFaceFallsBackToAJapaneseGothic) {
    const QFont design(u"ＭＳ Ｐゴシック"_s, 9);
    const QFontMetrics fm(design);
    EXPECT_TRUE(fm.inFont(QChar(u'ぽ'))) << QFontInfo(design).family().toStdString();
    EXPECT_TRUE(QFontMetrics(japaneseUiFont()).inFont(QChar(u'ﾊ')));
}

TEST(StartUp, UiFontIsTheFaceTheDesignFaceResolvesTo) {
    // The UI font names one face to start faster; it must be the face Qt would
    // have settled on for the design face and its list.
    const QFont design(u"ＭＳ Ｐゴシック"_s, 9);
    const QFont ui = japaneseUiFont(9);
    EXPECT_EQ(QFontInfo(ui).family(), QFontInfo(design).family());
    EXPECT_EQ(QFontInfo(ui).pointSizeF(), 9);
    // The windows take their fonts from the application's.
    EXPECT_EQ(QApplication::font(), ui);
}

}  // namespace
}  // namespace nk::app
