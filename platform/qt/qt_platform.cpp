#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLibrary>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "base/shown_text.h"
#include "platform/build_settings.h"
#include "platform/clock_text.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_opener.h"
#include "platform/posix/posix_search_path.h"
#include "platform/posix/program_folder.h"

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
    const int lines = room.height() / 2 / fm.lineSpacing();
    const int columns = room.width() / std::max(1, fm.horizontalAdvance(u'x'));
    box.whole = displayText(text);
    // The box wraps a line wider than itself; the marks stay whole.
    box.setText(displayText(shortenToScreen(text, lines, columns, Rows::Wrapped)));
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

QString QtPlatform::printModule() const {
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1StringView(kPrintModulePath);
}

PrintReply QtPlatform::printText(const PrintRequest& request) {
    PrintReply reply;
    // Without its module the program can reach no printer.
    QLibrary module(printModule());
    if (const auto entry = reinterpret_cast<PrintEntry>(module.resolve(kPrintEntryName)))
        entry(&request, &reply);
    else
        reply.reason = module.errorString();
    return reply;
}

PrintOutcome QtPlatform::printLine(const Text& line) {
    QFont font = QApplication::font();  // the program's Japanese face
    font.setPointSizeF(10.5);
    const PrintReply reply = printText({toQ(settings_.title), font, displayText(line)});
    const Text printer = fromQ(reply.printerName);
    switch (reply.outcome) {
        case PrintReply::Printed: return {PrintOutcome::Printed, printer, {}};
        case PrintReply::NoPrinter: return {PrintOutcome::NoPrinter, {}, {}};
        case PrintReply::NotStarted:
            return {PrintOutcome::Failed, printer, u"印刷を始められませんでした"};
        case PrintReply::NotFinished:
            return {PrintOutcome::Failed, printer, u"印刷の出力を終えられませんでした"};
        case PrintReply::NoModule: break;
    }
    return {PrintOutcome::NoPrintSupport, {}, fromQ(reply.reason)};
}

Text QtPlatform::dateText() { return localDateText(); }
Text QtPlatform::timeText() { return localTimeText(); }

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

}  // namespace nk::qt
