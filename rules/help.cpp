#include "rules/help.h"

namespace nk::ui {

Text HelpStarter::start(HelpDocument first) {
    // A dialog opened by a calculation must not let another one start underneath it.
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return {};
    HelpOutcome r = calc_.help(first);
    started_.reset();
    if (r.started) started_ = Started{*r.started, gate_.lastStarted()};
    return std::move(r.report);
}

std::optional<Text> HelpStarter::openFailed(const Text& path) {
    if (!started_ || started_->path != path) return std::nullopt;
    const HelpDocument failed = started_->document;
    started_.reset();
    // As when the open fails at once: the guide gives way to the readme, and the
    // readme's failure is its run's report.
    std::optional<EngineGate::Refusal> refusal;
    if (failed == HelpDocument::Readme) refusal.emplace(gate_);
    return start(HelpDocument::Readme);
}

}  // namespace nk::ui
