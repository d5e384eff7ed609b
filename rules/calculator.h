#pragma once
// The calculator window's rules without any toolkit, so that the window and
// `nkalo -c` calculate, list and copy answers the same way.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "nkalo/nkalo.h"
#include "rules/input_history.h"
#include "texts/windows.h"

namespace nk::ui {

// The answer list keeps at most this many entries after a non-empty calculation.
inline constexpr std::size_t kMaxAnswers = 1000;
// Columns of an entry the answer list shows; a longer entry shows its start and
// end (its answer), and the list keeps it whole for copying.
inline constexpr std::size_t kShownEntryColumns = 1000;

inline constexpr const char16_t* kExitWord = u"exit";
enum class CalcKind {
    Exit,    // the input was "exit": end the program
    Empty,   // empty input: an empty entry, no limit applied
    Answer,  // success: clear the input line
    Failed,  // the run reported an error: show the report, keep the input
};

struct CalcResult {
    CalcKind kind = CalcKind::Empty;
    Text entry;                 // the text appended to the answer list (not for Exit)
    Text report;                // the error report (Failed only)
    std::vector<int> errors{};  // the numbers of its errors (Failed only)
};

// The help's two documents, in the order they are tried.
enum class HelpDocument { Guide, Readme };  // mokuhelp.html, readme.txt

struct HelpOutcome {
    Text report;                          // to show; empty: nothing
    std::optional<HelpDocument> started;  // the document whose opener was started
};

struct FunctionInsert {
    Text inserted;  // what replaces the selection: NAME()
    Text text;      // the input line after the insertion
    int caret = 0;  // caret position, between the inserted parentheses
};

// A control's place in the window's own unit (pixels, twips).
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};
struct FmainPlaces {
    Box list, input;  // lisAns, txtInp
};
// Form_Resize: the list at the margin, the input line under it, both as wide as
// the room left of the panel. Each step on its own: one that would need a size
// below zero is skipped and the old value stays. `taken` gives the height the
// list really takes when asked for one (a list box may keep to whole rows).
FmainPlaces fmainResize(int innerWidth, int innerHeight, int gapX, int gapY, int panelWidth,
                        FmainPlaces now, const std::function<int(int)>& taken);

// What the calculator keeps across its windows within the process, so that a
// trip to the graph window loses no calculation: the answer list's entries and
// the input line's history. A new window still loads afresh (CalFormat).
struct KeptAnswers {
    std::vector<Text> entries;            // oldest first, each entry whole
    std::optional<std::size_t> selected;  // the selected entry
};
class CalculatorSession {
  public:
    InputHistory history;

    // An input calculated: an answer or a failure joins the history, an empty
    // line or "exit" does not.
    void entered(const Text& input, CalcKind kind) {
        if (kind == CalcKind::Answer || kind == CalcKind::Failed) history.record(input);
    }
    // The calculator window makes way: its entries and the selected one.
    void keep(KeptAnswers answers) {
        kept_ = std::move(answers);
        holding_ = true;
    }
    // The next calculator window takes them back, the selection only when it is
    // one of the entries; the session holds none after.
    KeptAnswers take() {
        KeptAnswers out = std::move(kept_);
        kept_ = {};
        holding_ = false;
        if (out.selected && *out.selected >= out.entries.size()) out.selected.reset();
        return out;
    }
    // Whether answers wait for the next window (no calculator window is open).
    bool holding() const { return holding_; }
    const KeptAnswers& kept() const { return kept_; }

  private:
    KeptAnswers kept_;
    bool holding_ = false;
};

class Calculator {
  public:
    explicit Calculator(Nkalo& engine) : engine_(engine) {}

    Nkalo& engine() { return engine_; }

    // Form_Load: every new window puts CalFormat back to its initial value.
    void load();
    // comCalSt_Click without the list: what to append, and whether it failed.
    CalcResult calculate(const Text& input);
    // m_help_help_Click: opens mokuhelp.html, else readme.txt; the report to show.
    Text help() { return help(HelpDocument::Guide).report; }
    // The same from `first` on. An opener that fails later (the window's is
    // watched after the open) is told back by trying the next document, or,
    // for the last, by the report of an open that failed.
    HelpOutcome help(HelpDocument first);

    // The list drops its oldest entry when a calculation leaves it this long.
    static bool overLimit(std::size_t count) { return count > kMaxAnswers; }
    // What the list shows of an entry.
    static Text shownEntry(const Text& entry);
    // comToClipBoard_Click: the text after the first "=", trimmed.
    static Text answerOf(const Text& entry);
    // comIns_Click: the text before the first "=", trimmed; nothing without "=".
    static std::optional<Text> questionOf(const Text& entry);
    // lisAns_DblClick: the message, or nothing when the entry holds no "=".
    static std::optional<Text> detailsOf(const Text& entry);
    // m_function_Click: replaces the selection by NAME() and puts the caret inside.
    static FunctionInsert insertFunction(const Text& caption, const Text& text, int selStart,
                                         int selLength);
    // The name between the parentheses of a function menu entry.
    static Text functionName(const Text& caption);
    // Typing letters in the function menu: the entry whose name starts with them
    // (ignoring case), looked for from the current entry on. The same letter typed
    // again and again steps through the names that start with it.
    static std::optional<std::size_t> findFunction(const Text& typed,
                                                   std::optional<std::size_t> current);

  private:
    Nkalo& engine_;
};

}  // namespace nk::ui
