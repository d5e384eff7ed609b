#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibrary>
#include <QMessageBox>
#include <QTime>
#include <QUrl>

#include "platform/build_settings.h"
#include "platform/posix_files.h"
#include "platform/posix_opener.h"
#include "platform/posix_search_path.h"
#include "platform/program_folder.h"

using namespace Qt::StringLiterals;

namespace nk::qt {

namespace {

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
    QFont font = QApplication::font();  // the program's Japanese face
    font.setPointSizeF(10.5);
    const PrintReply reply = printText({toQ(settings_.title), font, displayText(line)});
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

bool QtPlatform::openUrl(const QString& absolutePath) {
    // Qt reports success once xdg-open has started, even when it then finds no
    // handler; the POSIX start watches it for a moment, so the help can fall back.
    if (!posix::findOnPath("xdg-open").empty())
        return posix::openWith("xdg-open", absolutePath.toStdString());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool QtPlatform::shellOpen(const Text& path) {
    // Nothing is started for a path that is not there.
    const std::string p = toUtf8(path);
    if (!posix::exists(p)) return false;
    return openUrl(QFileInfo(QString::fromStdString(p)).absoluteFilePath());
}

}  // namespace nk::qt
