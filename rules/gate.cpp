#include "rules/gate.h"

namespace nk::ui {

class EngineGate::DialogScope {
  public:
    explicit DialogScope(EngineGate& g) : g_(g) {
        ++g_.dialogs_;
        ++g_.shown_;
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

bool EngineGate::shellOpen(const Text& path) {
    if (refuse_) {
        refuse_ = false;
        return false;
    }
    if (!inner_.shellOpen(path)) return false;
    ++started_;
    lastStarted_ = path;
    return true;
}

Text EngineGate::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    DialogScope scope(*this);
    return inner_.inputBox(prompt, caption, initial);
}

}  // namespace nk::ui
