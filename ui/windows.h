#pragma once
// The program's windows: the calculator and the graph window take turns, each
// made afresh, all on the one engine and its gate; the calculator's answers and
// input history stay with the program from one calculator window to the next.
#include <QObject>
#include <QPointer>

#include "nkalo/nkalo.h"
#include "rules/calculator.h"
#include "rules/gate.h"

namespace nk::ui {

class Fmain;
class F_GRAFU;

class Windows : public QObject {
    Q_OBJECT
  public:
    Windows(EngineGate& gate, Nkalo& engine);

    // A new calculator window, shown.
    Fmain* showCalculator();
    // A new graph window: its load asks for the formula, then it is shown.
    F_GRAFU* showGraph();

    Fmain* calculator() const;
    F_GRAFU* graph() const;

    // How many title bars lower and further right than centred the windows open
    // (ui/placement.h).
    void setCascade(int steps) { cascade_ = steps; }

    // What the calculator windows hand on to each other.
    CalculatorSession& session() { return session_; }

    // The platform's word, from the event loop, that the opener of `path` failed
    // after the open had returned, however late: the help tries its
    // next document, any other open gets the report the engine gives for it.
    // It waits while a run or a dialog is under way.
    void openFailed(const Text& path);

  private:
    EngineGate& gate_;
    Nkalo& engine_;
    CalculatorSession session_;
    QPointer<Fmain> calculator_;
    QPointer<F_GRAFU> graph_;
    int cascade_ = 0;
};

}  // namespace nk::ui
