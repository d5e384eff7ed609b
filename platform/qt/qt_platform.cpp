#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTime>
#include <QTranslator>
#include <QUrl>

#include "platform/posix_files.h"

using namespace Qt::StringLiterals;

namespace nk::qt {

namespace {

// Japanese gothic faces found on Linux desktops, best first.
const QStringList kGothicFaces = {u"Noto Sans CJK JP"_s, u"Noto Sans JP"_s, u"Source Han Sans JP"_s,
                                  u"IPAPGothic"_s,       u"IPAexGothic"_s,  u"VL PGothic"_s,
                                  u"TakaoPGothic"_s};
const QString kDesignFace = u"ＭＳ Ｐゴシック"_s;

class DialogScope {
  public:
    explicit DialogScope(int& n) : n_(n) { ++n_; }
    ~DialogScope() { --n_; }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

  private:
    int& n_;
};

}  // namespace

QString displayText(const Text& t) {
    QString s = toQ(t);
    s.replace(u"\r\n"_s, u"\n"_s);
    s.replace(QChar(u'\r'), QChar(u'\n'));
    return s;
}

BuildSettings qtBuildSettings() {
    return buildSettings(QCoreApplication::instance() ? fromQ(QCoreApplication::applicationDirPath())
                                                      : fromUtf8(posix::executableFolder()));
}

QIcon programIcon() {
    QIcon icon;
    // Up to 64 pixels: a window icon is small, and every size goes to the window
    // system at start-up. The desktop takes larger ones from the installed files.
    for (int size : {16, 32, 48, 64})
        icon.addFile(u":/pokoran/pokoran-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

QtPlatform::QtPlatform() : settings_(qtBuildSettings()) {}

QWidget* QtPlatform::dialogOwner() const {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    // A dialog owned by a disabled window would be disabled with it.
    return w && w->isEnabled() ? w : nullptr;
}

void QtPlatform::messageBox(const Text& text, const Text& caption) {
    QMessageBox box(dialogOwner());
    box.setWindowTitle(toQ(caption.empty() ? settings_.title : caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    DialogScope scope(dialogs_);
    box.exec();
}

Text QtPlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    QInputDialog dlg(dialogOwner());
    dlg.setWindowTitle(toQ(caption.empty() ? settings_.title : caption));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(displayText(prompt));
    dlg.setTextValue(toQ(initial));
    dlg.setWindowModality(Qt::ApplicationModal);
    DialogScope scope(dialogs_);
    if (dlg.exec() != QDialog::Accepted) return {};
    return fromQ(dlg.textValue());
}

void QtPlatform::setClipboardText(const Text& text) {
    QGuiApplication::clipboard()->setText(toQ(text));
}

Text QtPlatform::clipboardText() {
    return fromQ(QGuiApplication::clipboard()->text());
}

QPrinterInfo QtPlatform::defaultPrinter() {
    return QPrinterInfo::defaultPrinter();
}

void QtPlatform::printLine(const Text& line) {
    const QPrinterInfo info = defaultPrinter();
    if (info.isNull()) {
        messageBox(u"既定のプリンターが見つからないため、次の文字列を印刷できませんでした。" +
                       Text(CRLF) + line,
                   {});
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(toQ(settings_.title));
    QPainter painter;
    if (!painter.begin(&printer)) {
        messageBox(u"プリンター「" + fromQ(info.printerName()) +
                       u"」に、次の文字列を印刷できませんでした。" + CRLF + line,
                   {});
        return;
    }
    painter.setFont(japaneseUiFont(10.5));
    const QRect page(0, 0, painter.device()->width(), painter.device()->height());
    painter.drawText(page, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, displayText(line));
    painter.end();  // ends the document: the page goes out now
}

Text QtPlatform::dateText() {
    return fromQ(QDate::currentDate().toString(u"yyyy/MM/dd"_s));
}
Text QtPlatform::timeText() {
    return fromQ(QTime::currentTime().toString(u"H:mm:ss"_s));
}

bool QtPlatform::openUrl(const QString& absolutePath) {
    // Qt reports success once xdg-open has started, even when it then finds no
    // handler; the POSIX start watches it for a moment, so the help can fall back.
    if (!posix::findOnPath("xdg-open").empty()) return posix::openWith("xdg-open", absolutePath.toStdString());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool QtPlatform::shellOpen(const Text& path) {
    // Nothing is started for a path that is not there.
    const std::string p = toUtf8(path);
    if (!posix::exists(p)) return false;
    return openUrl(QFileInfo(QString::fromStdString(p)).absoluteFilePath());
}

void installJapaneseFonts() {
    QFont::insertSubstitutions(kDesignFace, kGothicFaces);
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, kGothicFaces);
}

QFont japaneseUiFont(qreal pointSize) {
    QFont f;
    QStringList families{kDesignFace};
    families += kGothicFaces;
    f.setFamilies(families);
    f.setPointSizeF(pointSize);
    return f;
}

void setUpJapaneseUi(QApplication& app) {
    installJapaneseFonts();
    QApplication::setFont(japaneseUiFont());
    auto* tr = new QTranslator(&app);
    if (tr->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(tr);
    } else {
        delete tr;
    }
}

}  // namespace nk::qt
