// pokoran: the calculator program. It starts with the calculator window and ends
// when its last window closes.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "app/command_line.h"
#include "app/startup.h"
#include "nkalo/nkalo.h"
#include "platform/process_memory.h"
#include "platform/qt/qt_platform.h"
#include "ui/calculator/fmain.h"
#include "ui/core/gate.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = nk::app::answerCommandLine(argc, argv)) return *status;
    nk::posix::keepLargeBlocksInHeap();
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("pokoran"));
    nk::app::startUp(app);

    nk::qt::QtPlatform platform;
    nk::ui::EngineGate gate(platform);
    nk::Nkalo engine(gate);

    nk::ui::Windows program(gate, engine);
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
