#pragma once
// The engine inside: one object holds the whole process-wide state (error and
// run state, stores, operator table) and is shared by the scanner, the
// evaluator and the commands. The programs see it through nkalo/nkalo.h; this
// header is for the engine's own code and its tests.
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/text.h"
#include "interp/budget.h"
#include "interp/outcome.h"
#include "platform/platform.h"

namespace nk {

struct DataParts {
    Text Before, Inside, After;
};

// Word 0 is the command word, words 1 to 11 the arguments (11 is never filled).
struct CommandWords {
    std::array<Text, 12> w;
    Text& operator[](std::size_t i) { return w[i]; }
    const Text& operator[](std::size_t i) const { return w[i]; }
};

struct SignEntry {
    Text Symbol;
    std::int16_t Priority = 0;
    std::int16_t Code = 0;
};

struct NkaloStore {
    Text COPYRIGHT;
    Text SOFTNAME;
    Text CalFormat;
    std::int16_t True = -1;
    std::int16_t False = 0;
    std::int16_t TAX = 5;
};

inline constexpr const char16_t* kLanguageVersion = u"0.04";

class Engine;

// One command of the language: its name (an alias is a row of its own), what
// runs it, and how many argument words it reads (-1: any number, or as its
// own table says).
using Handler = Text (*)(Engine&, CommandWords&);
struct CommandRow {
    std::u16string_view name;
    Handler run;
    int args;
};

// The row a command word names (trimmed, a-z raised), the first that matches;
// none when no row does.
inline const CommandRow* findCommand(std::span<const CommandRow> table, TextView word) {
    const TextView name = trimmedBlanks(word);
    for (const CommandRow& row : table)
        if (equalsRaised(name, row.name)) return &row;
    return nullptr;
}

// What the layers above the interpreter give it when an engine is made: the
// command table (commands/), and the evaluator's set-up run by NkaloInit and its
// entry (eval/).
struct Language {
    std::span<const CommandRow> commands;
    void (*initEvaluator)(Engine&);
    double (*evaluate)(Engine&, const Text&);  // dblCalMain
};

struct FormatPlan;  // a CalFormat pattern parsed (eval/format.cpp)

class Engine {
  public:
    Engine(Platform& platform, const Language& language, const Limits& limits = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }
    const Limits& limits() const { return limits_; }

    // ---- runs: the one way in (run.cpp) ----
    // Each starts afresh (the error text, the error numbers, the run's budget),
    // runs at the scan's level, turns running out of memory into error 10 and
    // ends by taking the error flag: a failed run gives "" and its report.
    RunResult run(TextView text);
    // One command whose words are split already (word 0 the command word), as
    // the scan would hand them on; the result is unescaped as a run's is.
    RunResult runWords(std::span<const TextView> words);
    // An expression through the evaluator (dblCalMain), as a run of its own.
    Evaluation evaluate(const Text& expression);
    // run() for callers that keep the report apart; report is written only when
    // the run fails, so callers preset it to empty.
    Text strNkaloMain(const Text& text, Text& report);

    // ---- error and run state ----
    // Only the error registry (strNkaloErr, outOfMemory) raises the error flag;
    // everything else changes this state through the operations below.
    const Text& errMsg() const { return ErrMsg; }
    // A pending error stops every scan and evaluation at its next checkpoint.
    bool errorPending() const { return !ErrMsg.empty(); }
    // Errors raised so far, whether or not their messages were kept.
    std::uint64_t errorsRaised() const { return errorsRaised_; }
    // The numbers of the errors raised since the run began (the first ones).
    const std::vector<int>& errorNumbers() const { return errorNumbers_; }
    bool errFlag() const { return ErrFlag; }
    bool endFlag() const { return EndFlag; }
    bool initFlag() const { return InitFlag; }
    // The error text cleared (HIDE's ErrMsgClear) or replaced (HIDE's
    // SetErrMsg); neither touches the error flag.
    void clearErrMsg() { ErrMsg.clear(); }
    void setErrMsg(const Text& text) { ErrMsg = text; }
    // HIDE's END: nothing runs any more until NkaloInit.
    void end() { EndFlag = true; }

    // ---- stores ----
    NkaloStore nkalo;
    std::array<Text, kUsrMax + 1> USR;

    // ---- evaluator ----
    std::array<SignEntry, 16> SignTable;
    // CalFormat as last parsed: a pattern stays in force for many CALs.
    std::shared_ptr<const FormatPlan> formatPlan;
    // RND's generator, seeded from the platform at the first draw.
    std::uint64_t rndState = 0;
    bool rndSeeded = false;

    // ---- interpreter ----
    // What the run now going may still spend; the commands and the evaluator
    // charge it and take its holds.
    RunBudget& budget() { return budget_; }
    // The levels an evaluation may reach, the scans above it counted.
    int evalDepthLimit() const { return evalDepthLimit_; }
    Text strNkaloScan(TextView text, Text& label);
    void NkaloInit();
    // 1-based position of the marker "[" + LABEL + "]" in text (compared in upper
    // case); 0 and error 21 when it is not there.
    int intJump(const Text& label, const Text& text);
    // The error registry: appends the numbered message and raises the flag.
    void strNkaloErr(int number, const Text& argument);
    Text errorReport() const;  // "    [date time]" CR LF ErrMsg
#if defined(__cpp_exceptions)
    // Error 10 for a run or evaluation that ran out of memory.
    void outOfMemory();
#endif
    // Runs the body of a run; one that runs out of memory ends with error 10.
    // A build without exceptions (the page's) cannot catch it: there the
    // allocation ends the program, as it ends one that has no room to unwind.
    template <class Body>
    void guarded(Body&& body) {
#if defined(__cpp_exceptions)
        try {
            body();
        } catch (const std::bad_alloc&) {
            outOfMemory();
        }
#else
        body();
#endif
    }

    void strGetData(const Text& text, int start, char16_t close, DataParts& parts);
    void strGetCommand(TextView inside, CommandWords& words);
    Text strNkaloCommand(CommandWords& words);

    // Levels of scans and evaluations now open; 0 outside any.
    int depth() const { return budget_.depth(); }
    // One level of nesting; the scans and the evaluator share one counter and
    // one stack budget.
    class Nest : public RunBudget::Nest {
      public:
        explicit Nest(Engine& e) : RunBudget::Nest(e.budget_) {}
    };

    // Index of the bracket matching an opening bracket whose rest begins at
    // restBegin, or npos after raising the errors strGetData raises.
    std::size_t matchBracket(TextView text, std::size_t restBegin, char16_t open, char16_t close);

  private:
    // The matching "]" of every "[" of one long text, built once by the scan that
    // meets it first: nested scans work on parts of that text, and without the
    // index each level would walk the rest of it again.
    struct BracketIndex {
        TextView text;
        std::vector<std::uint32_t> match;  // kNoMatch where none
    };
    static constexpr std::uint32_t kNoMatch = 0xFFFFFFFF;
    const BracketIndex* index_ = nullptr;
    // The "]" matching the "[" at text[open] by the index, or npos when the index
    // does not cover text or knows no match inside it.
    std::size_t indexedMatch(TextView text, std::size_t open) const;
    Text scanText(TextView text, Text& label);
    Text indexedScan(TextView text, Text& label);
    bool afterLabel(const Text& label, TextView& text);
    void splitWords(TextView inside, CommandWords& words);
    // A run's start and end, around whatever the entry runs (run.cpp); a run
    // nested in another keeps the outer one's error state aside meanwhile.
    struct OuterRun {
        Text errMsg;
        bool errFlag;
        std::vector<int> errorNumbers;
    };
    std::optional<OuterRun> beginRun();
    void endRun(RunFailure& r, std::optional<OuterRun>& outer);
    void endRun(RunResult& r, std::optional<OuterRun>& outer);

    // Error and run state, behind the operations above.
    Text ErrMsg;
    bool ErrFlag = false;
    bool EndFlag = false;
    bool InitFlag = false;
    std::uint64_t errorsRaised_ = 0;
    std::vector<int> errorNumbers_;

    Platform& platform_;
    Language language_;
    Limits limits_;
    int evalDepthLimit_;
    RunBudget budget_;
};

// The message of error `number` (the fallback outside 1 to 38), without numbering.
Text errorMessage(int number);

// What a replacement cost: the characters it looked at, and whether it stopped
// at a bound (the limits' replaceLength and replaceSteps) with occurrences left.
struct ReplaceWork {
    std::size_t looked = 0;
    bool stopped = false;
};
// strReplace with its restart rule; start and last are written back. See scanner.cpp.
Text strReplace(const Text& text, int& start, int& last, const Text& search,
                const Text& replacement, ReplaceWork* work = nullptr,
                const Limits& limits = kDefaultLimits);
// Every occurrence over the whole text (start 0, last 0).
Text replaceAll(const Text& text, const Text& search, const Text& replacement);

// The escapes "[(]", "[)]", "[SURASSYU]" turned back into "[", "]", "/", in that order.
Text unescape(const Text& text);
Text unescape(Text&& text);
// The reverse: a text that passes through commands and word splitting unharmed.
Text escapeText(const Text& text);

}  // namespace nk
