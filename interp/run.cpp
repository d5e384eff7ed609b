// The one way into a run: every caller (the windows, the console, the graph's
// fast routes) goes through these, so a run always starts with a fresh error
// state and budget and always ends with its flag taken.
#include <new>
#include <optional>

#include "interp/engine.h"

namespace nk {

// A run entered while another is under way (a platform that calls back from
// inside a dialog) is a run of its own: the outer run's error text, flag and
// numbers are put aside and given back when it ends, and it spends the outer
// run's budget.
std::optional<Engine::OuterRun> Engine::beginRun() {
    if (!InitFlag) {
        InitFlag = true;
        NkaloInit();
    }
    std::optional<OuterRun> outer;
    if (depth() > 0) {
        outer = OuterRun{std::move(ErrMsg), ErrFlag, std::move(errorNumbers_)};
        ErrFlag = false;
    }
    ErrMsg.clear();
    errorNumbers_.clear();
    if (depth() == 0) budget_.reset();
    return outer;
}

// A failed run gives its report and its error numbers.
void Engine::endRun(RunFailure& r, std::optional<OuterRun>& outer) {
    if (ErrFlag) {
        ErrFlag = false;
        r.failed = true;
        r.report = errorReport();
        r.errors = errorNumbers_;
    }
    if (!outer) return;
    ErrMsg = std::move(outer->errMsg);
    ErrFlag = outer->errFlag;
    errorNumbers_ = std::move(outer->errorNumbers);
}

// A failed run of commands also gives no text.
void Engine::endRun(RunResult& r, std::optional<OuterRun>& outer) {
    endRun(static_cast<RunFailure&>(r), outer);
    if (r.failed) r.text.clear();
}

RunResult Engine::run(TextView text) {
    std::optional<OuterRun> outer = beginRun();
    RunResult r;
    guarded([&] {
        Text label;
        r.text = unescape(strNkaloScan(text, label));
    });
    endRun(r, outer);
    return r;
}

RunResult Engine::runWords(std::span<const TextView> words) {
    std::optional<OuterRun> outer = beginRun();
    RunResult r;
    guarded([&] {
        if (!EndFlag && !words.empty()) {
            const Nest scan(*this);  // the command runs at the level the scan gives it
            CommandWords w;
            for (std::size_t k = 0; k < words.size() && k < w.w.size(); ++k) w[k] = words[k];
            if (findChar(w[0], CR) != Text::npos) w[0] = replaceAll(w[0], CRLF, u" ");
            Text result = strNkaloCommand(w);
            // As the scan, which gives nothing once an error text stands.
            if (ErrMsg.empty()) r.text = unescape(std::move(result));
        }
    });
    endRun(r, outer);
    return r;
}

Evaluation Engine::evaluate(const Text& expression) {
    std::optional<OuterRun> outer = beginRun();
    Evaluation ev;
    guarded([&] { ev.value = language_.evaluate(*this, expression); });
    endRun(ev, outer);
    return ev;
}

Text Engine::strNkaloMain(const Text& text, Text& report) {
    RunResult r = run(text);
    if (r.failed) report = std::move(r.report);
    return std::move(r.text);
}

}  // namespace nk
