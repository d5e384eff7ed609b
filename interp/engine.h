#pragma once
// The NKALO engine: one object holds the whole process-wide state (error and run
// state, stores, operator table). The program creates one; every test its own.
#include <array>
#include <cstdint>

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

inline constexpr int kUsrMax = 10;      // highest USR register
inline constexpr int kMaxScanDepth = 200;  // nested scans (brackets, RUN, SET) before error 10
inline constexpr const char16_t* kLanguageVersion = u"0.04";

class Engine {
public:
    explicit Engine(Platform& platform);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Platform& platform() { return platform_; }

    // ---- error and run state ----
    Text ErrMsg;
    bool ErrFlag = false;
    bool EndFlag = false;
    bool InitFlag = false;

    // ---- stores ----
    NkaloStore nkalo;
    std::array<Text, kUsrMax + 1> USR;

    // ---- evaluator ----
    std::array<SignEntry, 16> SignTable;

    // ---- interpreter ----
    // report is written only when the run fails; callers preset it to empty.
    Text strNkaloMain(const Text& text, Text& report);
    Text strNkaloScan(const Text& text, Text& label);
    void NkaloInit();
    // 1-based position of the marker "[" + LABEL + "]" in text (compared in upper
    // case); 0 and error 21 when it is not there.
    int intJump(const Text& label, const Text& text);
    void strNkaloErr(int number, const Text& argument);
    Text errorReport() const;  // "    [date time]" CR LF ErrMsg

    void strGetData(const Text& text, int start, char16_t close, DataParts& parts);
    void strGetCommand(const Text& inside, CommandWords& words);
    Text strNkaloCommand(CommandWords& words);

    // Nesting of scans and evaluations shares one counter so that their sum
    // stays well inside the stack.
    int depth = 0;
    class Nest {
    public:
        explicit Nest(Engine& e) : e_(e) { ++e_.depth; }
        ~Nest() { --e_.depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        int level() const { return e_.depth; }

    private:
        Engine& e_;
    };

    // Index of the bracket matching an opening bracket whose rest begins at
    // restBegin, or npos after raising the errors strGetData raises.
    std::size_t matchBracket(const Text& text, std::size_t restBegin, char16_t open, char16_t close);

private:
    Platform& platform_;
};

// The message of error `number` (the fallback outside 1 to 38), without numbering.
Text errorMessage(int number);

// strReplace with its restart rule; start and last are written back. See scanner.cpp.
Text strReplace(const Text& text, int& start, int& last, const Text& search, const Text& replacement);
// Every occurrence over the whole text (start 0, last 0).
Text replaceAll(const Text& text, const Text& search, const Text& replacement);

// The escapes "[(]", "[)]", "[SURASSYU]" turned back into "[", "]", "/", in that order.
Text unescape(const Text& text);
// The reverse: a text that passes through commands and word splitting unharmed.
Text escapeText(const Text& text);

}  // namespace nk
