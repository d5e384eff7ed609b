#pragma once
// The help of either window (its menu, F1): the guide, else the readme. The
// desktop's opener is watched after the open returns; an opener that fails then
// is told back here and moves on as one that failed at once would.
#include <optional>

#include "rules/calculator.h"
#include "rules/gate.h"

namespace nk::ui {

class HelpStarter {
  public:
    HelpStarter(EngineGate& gate, Nkalo& engine) : gate_(gate), calc_(engine) {}

    // The report to show; empty when there is none, or when a run or a dialog
    // is under way (nothing starts underneath it).
    Text start(HelpDocument first = HelpDocument::Guide);
    // The opener of `path` failed late: nothing when it was no opener this help
    // started, else the report to show (maybe empty).
    std::optional<Text> openFailed(const Text& path);

  private:
    EngineGate& gate_;
    Calculator calc_;
    // The document whose opener may still fail, and its path.
    struct Started {
        HelpDocument document;
        Text path;
    };
    std::optional<Started> started_;
};

}  // namespace nk::ui
