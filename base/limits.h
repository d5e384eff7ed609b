#pragma once
// Every bound the engine and its programs keep, with the reason for it. A run
// that reaches one ends with error 10 (or the error named), never with a crash,
// a hang or all memory taken.
//
// The bounds of a run are a value an engine carries, so a test can shrink them
// and reach each one with a short text; the fixed ones below follow from a type
// or from a rule of the language and are the same for every engine.
#include <cstddef>
#include <cstdint>

namespace nk {

struct Limits {
    // Nested scans (brackets, RUN, SET without value) before error 10.
    int scanDepth = 200;
    // Nested evaluations (groups, calls, the scans above them counted too) before
    // error 10: an expression nests far deeper than commands do.
    int evalDepth = 1000;
    // Stack a run may spend below its entry before error 10. Frames differ in size
    // from construct to construct and from build to build (sanitizers widen them),
    // so only bytes bound the real use; callers give a stack of at least 1 MiB.
    std::uintptr_t stackBytes = 768 * 1024;
    // Characters a run's text may grow to as results replace their commands,
    // counting what the scans it is nested in have gathered: a store that doubles
    // itself run after run would otherwise take all memory.
    std::size_t textLength = std::size_t{16} << 20;
    // Characters the files of the RUN commands now running may hold together.
    std::size_t runFilesHeld = std::size_t{16} << 20;
    // Characters the commands of one run may hand on in all: their results, twice
    // the files RUN scans and twice the steps of strReplace. Each result is copied
    // into the text around it and read on by the command around that, so without
    // it a run that read a long store back a thousand times spent minutes copying
    // it. Twice the text's own bound leaves room for a store doubled to 2^23.
    std::size_t runResults = std::size_t{32} << 20;
    // Characters of error messages a run gathers; later errors raise the flag and
    // keep their number only.
    std::size_t errMsgLength = std::size_t{1} << 20;
    // Error numbers a run keeps: an evaluation goes on after its errors and may
    // raise millions.
    std::size_t errorNumbers = 4096;
    // strReplace stops growing a text past this (or past the text's own length)
    // and stops restarting after this many steps beyond twice the text's length:
    // a replacement that grows without end or restarts quadratically ends there
    // (HIDE strReplace with error 10; inside the engine with the text as far as
    // it got).
    std::size_t replaceLength = std::size_t{1} << 20;
    std::size_t replaceSteps = std::size_t{1} << 22;
    // Longest expression the evaluator takes in, as given and after its calls and
    // implied products are written out: its tables take 20 bytes a character and a
    // few of them live at once.
    std::size_t expressionLength = std::size_t{1} << 21;
    // Longest CalFormat pattern SET takes: formatting holds several copies of it.
    std::size_t patternLength = std::size_t{1} << 21;
};

// What an engine carries unless it is given other limits.
inline constexpr Limits kDefaultLimits{};

// ---- fixed bounds ----

// Highest USR register: the language has eleven, 0 to 10 (errors 14 to 17).
inline constexpr int kUsrMax = 10;
// Longest text calUsrDibidItem accepts (error 29 beyond): 16-bit positions leave
// no room for more.
inline constexpr int kMaxItemLength = 16383;
// Larger files are not read (error 36, or the console's read error): their text,
// nested and indexed, would not fit the memory a run may take.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{8} << 20;
// Longer lines of nkalo's standard input are not run (a message says so): a
// line may hold what a file may, and held whole a longer one took ten times its
// size in memory.
inline constexpr std::size_t kMaxLineBytes = static_cast<std::size_t>(kMaxFileBytes);
// Expressions the calculator window's input line recalls with Up and Down, as
// many as its answer list keeps: the oldest goes first.
inline constexpr std::size_t kInputHistoryEntries = 1000;
// Characters those expressions may hold together: each may be as long as the
// input line (two million), and a thousand of them would take gigabytes.
inline constexpr std::size_t kInputHistoryCharacters = std::size_t{16} << 20;

}  // namespace nk
