// pokoran: the calculator program. It starts with the calculator window and ends
// when its last window closes.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/instance.h"
#include "app/startup.h"
#include "nkalo/nkalo.h"
#include "platform/posix/process_memory.h"
#include "platform/qt/qt_platform.h"
#include "rules/gate.h"
#include "ui/calculator/fmain.h"
#include "ui/windows.h"

namespace {

// POKORAN_QUIT_AFTER_SHOW=1 ends the program once the window has first been
// painted, so that start-up time and memory can be measured from outside.
class QuitWhenShown : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && w && w->isExposed()) {
            w->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

// Without a display Qt says why in warnings of its own, then that reinstalling
// may help, and aborts. The program says it in one line and ends with status 1;
// when the display opens, the warnings held back are shown after all. A message
// handler can only see globals.
QtMessageHandler qtMessages = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;

void startUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray category = context.category ? context.category : "";
    if (type != QtFatalMsg) {
        if (!category.startsWith("qt.qpa")) return qtMessages(type, context, message);
        heldMessages.append({type, category, message.trimmed()});
        return;
    }
    // The display's own words ("could not connect to display :9") before the
    // plugin's summary of them.
    const HeldMessage *own = nullptr, *plugin = nullptr;
    for (const HeldMessage& m : heldMessages) {
        const HeldMessage*& first = m.category == "qt.qpa.plugin" ? plugin : own;
        if (!first) first = &m;
    }
    const QString reason = own ? own->text : plugin ? plugin->text : message.section(u'\n', 0, 0);
    const QByteArray x11 = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    QByteArray line = "pokoran: cannot open the display";
    if (x11.isEmpty() && wayland.isEmpty())
        line += ": neither DISPLAY nor WAYLAND_DISPLAY is set";
    else
        line += " " + (x11.isEmpty() ? wayland : x11) + ": " + reason.toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void showHeldMessages() {
    qInstallMessageHandler(qtMessages);
    for (const HeldMessage& m : heldMessages)
        qtMessages(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    heldMessages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = nk::app::answerCommandLine(argc, argv)) return *status;
    nk::posix::keepLargeBlocksInHeap();
    qtMessages = qInstallMessageHandler(startUpMessages);
    QApplication app(argc, argv);
    showHeldMessages();
    QApplication::setDesktopFileName(QStringLiteral("pokoran"));
    nk::app::startUp(app);

    nk::qt::QtPlatform platform;
    nk::ui::EngineGate gate(platform);
    nk::Nkalo engine(gate);

    nk::ui::Windows program(gate, engine);
    // A second program's windows do not open exactly over the first's.
    const nk::app::Instance instance;
    program.setCascade(instance.number());
    platform.openFailed = [&program](const nk::Text& path) { program.openFailed(path); };
    nk::ui::Fmain* window = program.showCalculator();
    if (qEnvironmentVariableIntValue("POKORAN_QUIT_AFTER_SHOW") == 1 && window->windowHandle())
        window->windowHandle()->installEventFilter(new QuitWhenShown(&app));

    const int status = app.exec();
    // "exit" leaves the event loop with windows still open; they go before the engine.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows.append(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    return status;
}
