/*
 * Sets the style, default font and translated toolkit texts on an already constructed
 * QApplication.
 */
#include "app/startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/fonts.h"
#include "app/startup_style.h"

using namespace Qt::StringLiterals;

namespace nk::app {

void startUp(QApplication& app) {
    // QApplication takes ownership of the style.
    QApplication::setStyle(new StartUpStyle);
    installJapaneseFonts();
    QApplication::setFont(japaneseUiFont());
    auto* tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(tr);
    } else {
        // Without a translation file Qt keeps its built-in texts, and the translator has no
        // further use.
        delete tr;
    }
}

}  // namespace nk::app
