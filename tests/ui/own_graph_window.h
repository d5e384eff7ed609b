#pragma once
// A graph window of one test row's own, on an engine and a fake platform of its
// own, loaded with `formula`; its timer stopped, so the row drives the ticks.
#include <QCoreApplication>
#include <QPointer>

#include "rules/gate.h"
#include "tests/support/fake_platform.h"
#include "ui/graph/f_grafu.h"

namespace nk::test {

struct OwnGraphWindow {
    FakePlatform platform;
    ui::EngineGate gate{platform};
    Nkalo engine{gate};
    QPointer<ui::F_GRAFU> w;

    explicit OwnGraphWindow(const Text& formula) {
        platform.answers.push_back(formula);
        w = new ui::F_GRAFU(gate, engine);
        w->TimDrow->stop();
    }
    ~OwnGraphWindow() {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    OwnGraphWindow(const OwnGraphWindow&) = delete;
    OwnGraphWindow& operator=(const OwnGraphWindow&) = delete;
};

}  // namespace nk::test
