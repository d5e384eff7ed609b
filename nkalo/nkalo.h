#pragma once
// The NKALO engine as the programs see it: the windows, the console, the fuzz
// targets and the benchmarks include this header alone. One engine holds the
// process-wide state of the language (stores, error state); a program makes one,
// and every test its own.
#include <initializer_list>
#include <memory>

#include "base/file_text.h"
#include "base/limits.h"
#include "base/text.h"
#include "eval/numbers.h"
#include "interp/outcome.h"
#include "platform/platform.h"

namespace nk {

class Engine;  // the state inside (interp/engine.h)

class Nkalo {
  public:
    explicit Nkalo(Platform& platform, const Limits& limits = {});
    ~Nkalo();
    Nkalo(const Nkalo&) = delete;
    Nkalo& operator=(const Nkalo&) = delete;

    // Runs command text: every bracketed command replaced by its result,
    // innermost first. The first run of an engine sets it up.
    RunResult run(TextView text);
    // One command given as its words (the command word first), as the scan would
    // split them, for callers that would otherwise build a command text only to
    // have it split again. The words must hold no "[", "]" or word "/": the scan
    // would read such a text differently.
    RunResult runWords(std::initializer_list<TextView> words);
    // An expression through the evaluator, as a run of its own.
    Evaluation evaluate(const Text& expression);
    // run() with the report apart: written only when the run fails, so callers
    // preset it to empty.
    Text strNkaloMain(const Text& text, Text& report);

    // HIDE's END ran: every later run gives nothing.
    bool ended() const;
    // Levels of scans and evaluations open; 0 between runs.
    int depth() const;
    Platform& platform();
    const Limits& limits() const;

    // The language's own version, as [VER] gives it.
    static TextView languageVersion();

  private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace nk
