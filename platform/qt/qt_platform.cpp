#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QIconEngine>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QTime>
#include <QTranslator>
#include <QUrl>
#include <functional>

#include "base/shown_text.h"
#include "platform/build_settings.h"
#include "platform/posix_files.h"
#include "platform/posix_opener.h"
#include "platform/posix_search_path.h"
#include "platform/program_folder.h"

using namespace Qt::StringLiterals;

namespace nk::qt {

namespace {

// Japanese gothic faces found on Linux desktops, best first.
const QStringList kGothicFaces = {u"Noto Sans CJK JP"_s, u"Noto Sans JP"_s, u"Source Han Sans JP"_s,
                                  u"IPAPGothic"_s,       u"IPAexGothic"_s,  u"VL PGothic"_s,
                                  u"TakaoPGothic"_s};
const QString kDesignFace = u"ＭＳ Ｐゴシック"_s;

// The width a title needs beside the window manager's icon and buttons, so that
// a short message does not leave its box too narrow for the title.
int titleWidth(const QWidget& box) {
    QFont f = box.font();
    f.setBold(true);  // title bars commonly use a bold face
    const QFontMetrics fm(f);
    return fm.horizontalAdvance(box.windowTitle()) + 8 * fm.height();
}

}  // namespace

QString displayText(const Text& t) {
    QString s = toQ(t);
    s.replace(u"\r\n"_s, u"\n"_s);
    s.replace(QChar(u'\r'), QChar(u'\n'));
    return s;
}

BuildSettings qtBuildSettings() {
    return buildSettings(QCoreApplication::instance()
                             ? fromQ(QCoreApplication::applicationDirPath())
                             : fromUtf8(posix::executableFolder()));
}

QIcon programIcon() {
    QIcon icon;
    // Up to 64 pixels: a window icon is small, and every size goes to the window
    // system at start-up. The desktop takes larger ones from the installed files.
    for (int size : {16, 32, 48, 64}) {
        // Told the format and not to guess, the reader takes Qt's own PNG
        // decoder; left to guess, it loads every image plugin to ask it first.
        QImageReader reader(u":/pokoran/pokoran-%1.png"_s.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QtPlatform::QtPlatform(std::chrono::milliseconds openGrace)
    : settings_(qtBuildSettings()), openers_(openGrace) {}

QWidget* QtPlatform::dialogOwner() const {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    // A dialog owned by a disabled window would be disabled with it.
    return w && w->isEnabled() ? w : nullptr;
}

namespace {

// A screenful of a long text; Ctrl+C copies all of it.
class ReportBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    QString whole;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event != QKeySequence::Copy) return QMessageBox::keyPressEvent(event);
        QGuiApplication::clipboard()->setText(whole);
        event->accept();
    }
};

}  // namespace

void QtPlatform::messageBox(const Text& text, const Text& caption) {
    ReportBox box(dialogOwner());
    box.setWindowTitle(toQ(caption.empty() ? settings_.title : caption));
    box.setTextFormat(Qt::PlainText);
    // A line as wide as the screen (the box wraps what it cannot show in one
    // row), and half its height in lines, leaving room for the wrapped rows.
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    const QFontMetrics fm(box.font());
    const int lines = std::max(3, room.height() / 2 / fm.lineSpacing());
    const int columns = std::max(40, room.width() / std::max(1, fm.horizontalAdvance(u'x')));
    box.whole = displayText(text);
    box.setText(displayText(
        shortenToScreen(text, static_cast<std::size_t>(lines), static_cast<std::size_t>(columns))));
    box.setStandardButtons(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // QMessageBox fixes its own size from its layout; a spacer row widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

Text QtPlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    QInputDialog dlg(dialogOwner());
    dlg.setWindowTitle(toQ(caption.empty() ? settings_.title : caption));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(displayText(prompt));
    dlg.setTextValue(toQ(initial));
    dlg.setWindowModality(Qt::ApplicationModal);
    // The dialog sizes itself to its layout, which asking for its size builds;
    // a strut keeps that layout wide.
    dlg.minimumSizeHint();
    if (auto* column = qobject_cast<QBoxLayout*>(dlg.layout())) column->addStrut(titleWidth(dlg));
    if (dlg.exec() != QDialog::Accepted) return {};
    return fromQ(dlg.textValue());
}

void QtPlatform::setClipboardText(const Text& text) {
    QGuiApplication::clipboard()->setText(toQ(text));
}

Text QtPlatform::clipboardText() { return fromQ(QGuiApplication::clipboard()->text()); }

PrintReply QtPlatform::printText(const PrintRequest& request) {
    PrintReply reply;
    // Without its module the program can reach no printer.
    QLibrary module(QCoreApplication::applicationDirPath() + u'/' +
                    QLatin1StringView(kPrintModulePath));
    if (const auto entry = reinterpret_cast<PrintEntry>(module.resolve(kPrintEntryName)))
        entry(&request, &reply);
    return reply;
}

void QtPlatform::printLine(const Text& line) {
    const PrintReply reply =
        printText({toQ(settings_.title), japaneseUiFont(10.5), displayText(line)});
    if (reply.outcome == PrintReply::NoPrinter) {
        messageBox(u"既定のプリンターが見つからないため、次の文字列を印刷できませんでした。" +
                       Text(CRLF) + line,
                   {});
    } else if (reply.outcome == PrintReply::Failed) {
        messageBox(u"プリンター「" + fromQ(reply.printerName) +
                       u"」に、次の文字列を印刷できませんでした。" + CRLF + line,
                   {});
    }
}

Text QtPlatform::dateText() { return fromQ(QDate::currentDate().toString(u"yyyy/MM/dd"_s)); }
Text QtPlatform::timeText() { return fromQ(QTime::currentTime().toString(u"H:mm:ss"_s)); }

bool QtPlatform::openUrl(const QString& absolutePath, std::function<void()> failed) {
    // Qt reports success once xdg-open has started, even when it then finds no
    // handler; the POSIX start watches it for a moment, so the help can fall
    // back, and the window goes on meanwhile.
    if (!posix::findOnPath("xdg-open").empty())
        return openers_.start("xdg-open", absolutePath.toStdString(), std::move(failed));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool QtPlatform::shellOpen(const Text& path) {
    // Nothing is started for a path that is not there.
    const std::string p = toUtf8(path);
    if (!posix::exists(p)) return false;
    return openUrl(QFileInfo(QString::fromStdString(p)).absoluteFilePath(), [this, path] {
        if (openFailed) openFailed(path);
    });
}

namespace {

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

namespace {

// An icon made only when first drawn or measured.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State s) override {
        icon().paint(p, r, Qt::AlignCenter, m, s);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode m, QIcon::State s) override {
        return icon().pixmap(size, m, s);
    }
    QSize actualSize(const QSize& size, QIcon::Mode m, QIcon::State s) override {
        return icon().actualSize(size, m, s);
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override {
        return icon().availableSizes(m, s);
    }
    bool isNull() override { return false; }  // asked at once; answered without making it
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon& icon() {
        if (make_) {
            icon_ = make_();
            make_ = nullptr;
        }
        return icon_;
    }
    std::function<QIcon()> make_;
    QIcon icon_;
};

// Qt's styles read their stock icons from PNG files by name, and a picture read
// by name makes Qt load every image plugin to ask it first. Every menu bar makes
// its overflow arrow at once, though it shows only in a window too narrow for
// its menus; made when first needed, it leaves the plugins unloaded at start-up.
class StartUpStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton &&
            icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const QStyle* base = baseStyle();
        return QIcon(new DeferredIconEngine([base, icon] { return base->standardIcon(icon); }));
    }
};

}  // namespace

void setUpJapaneseUi(QApplication& app) {
    QApplication::setStyle(new StartUpStyle);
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
