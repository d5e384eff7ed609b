/*
 * Passes the engine's outward calls on to the inner platform, raising the effect count before each
 * call except an open, which counts only once it has started something, and keeping the gate busy
 * around each dialog.
 */
#include "rules/gate.h"

#include "texts/messages.h"

namespace nk::ui {

// A dialog open: counted, and the gate busy until it closes.
class EngineGate::DialogScope {
  public:
    explicit DialogScope(EngineGate& g) : g_(g) {
        ++g_.dialogs_;
        ++g_.effects_;
    }
    ~DialogScope() { --g_.dialogs_; }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

  private:
    EngineGate& g_;
};

void EngineGate::messageBox(const Text& text, const Text& caption) {
    DialogScope scope(*this);
    inner_.messageBox(text, caption);
}

Text EngineGate::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    DialogScope scope(*this);
    return inner_.inputBox(prompt, caption, initial);
}

void EngineGate::setClipboardText(const Text& text) {
    ++effects_;
    inner_.setClipboardText(text);
}

PrintOutcome EngineGate::printLine(const Text& line) {
    ++effects_;
    PrintOutcome outcome = inner_.printLine(line);
    // A failed print counts as two effects: one for the attempt and one for the message box shown
    // here.
    if (outcome.kind != PrintOutcome::Printed)
        messageBox(printFailure(outcome, line), inner_.settings().title);
    return outcome;
}

bool EngineGate::shellOpen(const Text& path) {
    // One refusal covers one open: the flag is cleared here, so a second open in the same run
    // reaches the platform.
    if (refuse_) {
        refuse_ = false;
        return false;
    }
    // An open that started nothing has reached nothing.
    if (!inner_.shellOpen(path)) return false;
    ++effects_;
    lastStarted_ = path;
    return true;
}

}  // namespace nk::ui
