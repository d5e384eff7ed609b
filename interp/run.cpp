// The one way into a run: every caller (the windows, the console, the graph's
// fast routes) goes through these, so a run always starts with a fresh error
// state and budget and always ends with its flag taken.
#include <new>

#include "interp/engine.h"

namespace nk {

void Engine::beginRun() {
    if (!InitFlag) {
        InitFlag = true;
        NkaloInit();
    }
    ErrMsg.clear();
    errorNumbers_.clear();
    // A run entered from inside another (nothing does so today) spends the outer one's budget.
    if (depth() == 0) budget_.reset();
}

// A failed run gives its report and its error numbers.
void Engine::endRun(RunFailure& r) {
    if (!ErrFlag) return;
    ErrFlag = false;
    r.failed = true;
    r.report = errorReport();
    r.errors = errorNumbers_;
}

// A failed run of commands also gives no text.
void Engine::endRun(RunResult& r) {
    endRun(static_cast<RunFailure&>(r));
    if (r.failed) r.text.clear();
}

RunResult Engine::run(TextView text) {
    beginRun();
    RunResult r;
    try {
        Text label;
        r.text = unescape(strNkaloScan(text, label));
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    endRun(r);
    return r;
}

RunResult Engine::runWords(std::span<const TextView> words) {
    beginRun();
    RunResult r;
    try {
        if (!EndFlag && !words.empty()) {
            const Nest scan(*this);  // the command runs at the level the scan gives it
            CommandWords w;
            for (std::size_t k = 0; k < words.size() && k < w.w.size(); ++k) w[k] = words[k];
            if (findChar(w[0], CR) != Text::npos) w[0] = replaceAll(w[0], CRLF, u" ");
            Text result = strNkaloCommand(w);
            // As the scan, which gives nothing once an error text stands.
            if (ErrMsg.empty()) r.text = unescape(std::move(result));
        }
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    endRun(r);
    return r;
}

Evaluation Engine::evaluate(const Text& expression) {
    beginRun();
    Evaluation ev;
    try {
        ev.value = language_.evaluate(*this, expression);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    endRun(ev);
    return ev;
}

Text Engine::strNkaloMain(const Text& text, Text& report) {
    RunResult r = run(text);
    if (r.failed) report = std::move(r.report);
    return std::move(r.text);
}

}  // namespace nk
