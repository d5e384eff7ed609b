#pragma once
// The NKALO engine: one object holds the whole process-wide state (error and run
// state, stores, operator table). The program creates one; every test its own.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interp/text.h"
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

inline constexpr int kUsrMax = 10;         // highest USR register
inline constexpr int kMaxScanDepth = 200;  // nested scans (brackets, RUN, SET) before error 10
// Stack the engine may spend below its outermost entry before error 10; callers
// give it a stack of at least 1 MiB (the rest is headroom for the frames
// between two checks and for the caller's own).
inline constexpr std::uintptr_t kStackBudget = 768 * 1024;
inline constexpr const char16_t* kLanguageVersion = u"0.04";
// Characters that files running inside one another may hold together before error 10.
inline constexpr std::size_t kMaxRunTextHeld = std::size_t{16} << 20;
// Characters a run's text may grow to as results replace their commands before
// error 10, counting what the scans it is nested in have gathered: a store that
// doubles itself run after run would otherwise take all memory.
inline constexpr std::size_t kMaxTextLength = std::size_t{16} << 20;
// Characters the commands of one run may give back in all, with the files its
// RUN commands scan and the steps of its strReplace commands (twice each), before
// error 10. Each result is copied into the text around it and usually read on by
// the command around that, so a run that read a long store back a thousand times
// spent minutes copying it, one that ran a long file of quiet commands a thousand
// times as long scanning it, and one of replacements that restart millions of
// times a second or more; twice the text's own bound leaves room for a store
// doubled up to 2^23 characters.
inline constexpr std::size_t kMaxRunResults = std::size_t{32} << 20;
// Characters of error messages a run gathers; later errors raise the flag alone.
inline constexpr std::size_t kMaxErrMsgLength = std::size_t{1} << 20;
// Longest expression the evaluator takes in, as given and after its calls and
// implied products are written out: its tables take 20 bytes a character and a
// few of them live at once, so a longer one would pass the memory a run may use.
inline constexpr std::size_t kMaxExpressionLength = std::size_t{1} << 21;

struct FormatPlan;  // a CalFormat pattern parsed (eval/format.cpp)

class Engine {
  public:
    explicit Engine(Platform& platform);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }

    // ---- error and run state ----
    // Only the error registry (strNkaloErr, outOfMemory) raises the error flag;
    // everything else changes this state through the operations below.
    const Text& errMsg() const { return ErrMsg; }
    // A pending error stops every scan and evaluation at its next checkpoint.
    bool errorPending() const { return !ErrMsg.empty(); }
    // Errors raised so far, whether or not their messages were kept.
    std::uint64_t errorsRaised() const { return errorsRaised_; }
    bool errFlag() const { return ErrFlag; }
    bool endFlag() const { return EndFlag; }
    bool initFlag() const { return InitFlag; }
    // The error text cleared (a run's start, HIDE's ErrMsgClear) or replaced
    // (HIDE's SetErrMsg); neither touches the error flag.
    void clearErrMsg() { ErrMsg.clear(); }
    void setErrMsg(const Text& text) { ErrMsg = text; }
    // HIDE's END: nothing runs any more until NkaloInit.
    void end() { EndFlag = true; }
    // The end of a run: lowers the error flag and says whether it was up, that
    // is whether the run failed and its report is due.
    bool takeErrFlag() {
        const bool raised = ErrFlag;
        ErrFlag = false;
        return raised;
    }

    // ---- stores ----
    NkaloStore nkalo;
    std::array<Text, kUsrMax + 1> USR;

    // Characters of the files that the RUN commands now running hold.
    std::size_t runTextHeld = 0;
    // Adds characters to what the run has handed on to be read (see
    // kMaxRunResults); false once that is past the bound.
    bool chargeRunText(std::size_t characters) {
        runResults_ += characters;
        return runResults_ <= kMaxRunResults;
    }

    // ---- evaluator ----
    std::array<SignEntry, 16> SignTable;
    // CalFormat as last parsed: a pattern stays in force for many CALs.
    std::shared_ptr<const FormatPlan> formatPlan;

    // ---- interpreter ----
    // report is written only when the run fails; callers preset it to empty.
    Text strNkaloMain(const Text& text, Text& report);
    Text strNkaloScan(TextView text, Text& label);
    void NkaloInit();
    // 1-based position of the marker "[" + LABEL + "]" in text (compared in upper
    // case); 0 and error 21 when it is not there.
    int intJump(const Text& label, const Text& text);
    // The error registry: appends the numbered message and raises the flag.
    void strNkaloErr(int number, const Text& argument);
    Text errorReport() const;  // "    [date time]" CR LF ErrMsg
    // Error 10 for a run or evaluation that ran out of memory.
    void outOfMemory();

    void strGetData(const Text& text, int start, char16_t close, DataParts& parts);
    void strGetCommand(TextView inside, CommandWords& words);
    Text strNkaloCommand(CommandWords& words);

    // Nesting of scans and evaluations shares one counter, and every level also
    // measures the stack spent since the outermost one began: frames differ in
    // size from construct to construct and from build to build (sanitizers
    // widen them), so only bytes bound the real use.
    // Levels now open; 0 outside any scan or evaluation.
    int depth() const { return depth_; }
    class Nest {
      public:
        explicit Nest(Engine& e) : e_(e) {
            if (e_.depth_++ == 0) e_.stackBase_ = here();
        }
        ~Nest() { --e_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        int level() const { return e_.depth_; }
        // Beyond maxLevel levels, or beyond the stack budget.
        bool tooDeep(int maxLevel) const {
            if (e_.depth_ > maxLevel) return true;
            const std::uintptr_t now = here();
            const std::uintptr_t spent =
                now < e_.stackBase_ ? e_.stackBase_ - now : now - e_.stackBase_;
            return spent > kStackBudget;
        }

      private:
        static std::uintptr_t here() {
            return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        }
        Engine& e_;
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

    // Error and run state, behind the operations above.
    Text ErrMsg;
    bool ErrFlag = false;
    bool EndFlag = false;
    bool InitFlag = false;
    std::uint64_t errorsRaised_ = 0;

    Platform& platform_;
    // Characters the results of the scans now running, outside the innermost, hold.
    std::size_t scanTextHeld_ = 0;
    // Characters the commands of the run now going have given back.
    std::size_t runResults_ = 0;
    int depth_ = 0;
    std::uintptr_t stackBase_ = 0;
};

// The message of error `number` (the fallback outside 1 to 38), without numbering.
Text errorMessage(int number);

// strReplace with its restart rule; start and last are written back. See scanner.cpp.
// work, when given, receives the characters the replacement looked at.
Text strReplace(const Text& text, int& start, int& last, const Text& search,
                const Text& replacement, std::size_t* work = nullptr);
// Every occurrence over the whole text (start 0, last 0).
Text replaceAll(const Text& text, const Text& search, const Text& replacement);

// The escapes "[(]", "[)]", "[SURASSYU]" turned back into "[", "]", "/", in that order.
Text unescape(const Text& text);
// The reverse: a text that passes through commands and word splitting unharmed.
Text escapeText(const Text& text);

}  // namespace nk
