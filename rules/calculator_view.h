#pragma once
// Fmain's rules without any toolkit: the input line, the answer list with its
// limit and its selection, Return and each kind of result, copying, putting the
// question back, the details, the function menu, the help, the input line's
// history and the answers kept across the graph window. The window (the Qt
// one, the page's) forwards the user's events and mirrors what it is told
// changed; it decides nothing itself.
#include <cstddef>
#include <deque>
#include <iterator>
#include <optional>

#include "rules/calculator.h"
#include "rules/gate.h"
#include "rules/help.h"

namespace nk::ui {

// The calculator window's controls that the rules place, as the window and the page name them.
enum class CalcControl : int { txtInp, lisAns, Picture1 };

// What changed, for the window to mirror.
enum class CalcChange : int {
    Input,        // the input line's text and caret: setInput
    InputInsert,  // the selection replaced by a text (keeps the line's undo): lastInsert
    InputFocus,   // the keyboard goes to the input line
    Entries,      // the whole list anew
    EntryAdded,   // a new entry after the last
    OldestRemoved,
    Selection,
    Places,         // the list, the input line and the panel: place()
    FunctionFound,  // the function menu's entry for the letters typed: functionFound
};

// The changes' names, for a window that names them (the page's script).
struct CalcChangeName {
    CalcChange change;
    const char* name;
};
inline constexpr CalcChangeName kCalcChangeNames[] = {
    {CalcChange::Input, "Input"},
    {CalcChange::InputInsert, "InputInsert"},
    {CalcChange::InputFocus, "InputFocus"},
    {CalcChange::Entries, "Entries"},
    {CalcChange::EntryAdded, "EntryAdded"},
    {CalcChange::OldestRemoved, "OldestRemoved"},
    {CalcChange::Selection, "Selection"},
    {CalcChange::Places, "Places"},
    {CalcChange::FunctionFound, "FunctionFound"},
};
inline constexpr int kCalcChangeCount = static_cast<int>(CalcChange::FunctionFound) + 1;
static_assert(std::size(kCalcChangeNames) == kCalcChangeCount && [] {
    for (int k = 0; k < kCalcChangeCount; ++k)
        if (static_cast<int>(kCalcChangeNames[k].change) != k) return false;
    return true;
}());

// The keys the window's rules answer to, and their names.
enum class CalcKey : int { Return, Up, Down, Escape, Space, Other };
inline constexpr const char* kCalcKeyNames[] = {"Return", "Up", "Down", "Escape", "Space", "Other"};
static_assert(std::size(kCalcKeyNames) == static_cast<int>(CalcKey::Other) + 1);

// A designed size and the window's sizes, in the window's own unit.
struct CalcSize {
    int width = 0, height = 0;
    friend bool operator==(const CalcSize&, const CalcSize&) = default;
};

// What the calculator window needs of its home. changed() must only mirror.
class CalculatorHost {
  public:
    virtual ~CalculatorHost() = default;
    virtual CalcSize innerSize() const = 0;
    // A designed size (twips) in the window's own unit.
    virtual CalcSize pixels(CalcSize twips) const = 0;
    // The height the list takes when given `asked` (a list box may keep to whole rows).
    virtual int listHeight(int asked) const { return asked; }
    // The input line's height given its designed one (a window for a finger
    // makes it taller).
    virtual int inputHeight(int designed) const { return designed; }
    virtual void changed(CalcChange c) = 0;
    // "exit": the program ends at once.
    virtual void exitProgram() = 0;
    // The graph window comes, this one goes (the answers are kept already).
    virtual void showGraph() = 0;
    // The window closes.
    virtual void closeWindow() = 0;
    // The About box opens over the window, which waits for it.
    virtual void showAbout() = 0;
};

// The selection replaced by a text, as the function menu does it.
struct InputInsert {
    int start = 0, length = 0;
    Text inserted;
};

class CalculatorView {
  public:
    // The session keeps the answers and the input line's history across the windows.
    CalculatorView(EngineGate& gate, Nkalo& engine, CalculatorSession& session,
                   CalculatorHost& host);
    CalculatorView(const CalculatorView&) = delete;
    CalculatorView& operator=(const CalculatorView&) = delete;

    // The gate the window's dialogs pass, and its platform.
    EngineGate& gate() { return gate_; }

    // ---- values ----
    const Text& input() const { return input_; }  // as the rules last set it
    int caret() const { return caret_; }
    const InputInsert& lastInsert() const { return insert_; }
    std::size_t entryCount() const { return entries_.size(); }
    const Text& entry(std::size_t i) const { return entries_[i]; }  // whole
    Text shownEntry(std::size_t i) const { return Calculator::shownEntry(entries_[i]); }
    const std::deque<Text>& entries() const { return entries_; }
    std::optional<std::size_t> selected() const { return selected_; }
    Box place(CalcControl c) const;  // lisAns, txtInp, Picture1
    std::optional<std::size_t> functionFound() const { return found_; }
    // One character more than an expression may hold: a longer paste is cut
    // there, and the engine says it is too long instead of calculating less.
    int inputLimit() const;

    // ---- the user's events; `line` is the input line's text as the user sees it ----
    // Form_Load: the engine's result format put back, an empty input line, and
    // the answers an earlier calculator window left.
    void Form_Load();
    void Form_Resize();
    void comCalSt_Click(const Text& line);
    // True when the key is taken (the line must not see it too).
    bool txtInp_KeyDown(CalcKey key, const Text& line);
    void comToClipBoard_Click();
    void comIns_Click();
    void comGrafu_Click();
    void comExit_Click() { host_.closeWindow(); }
    void m_file_exit_Click() { host_.closeWindow(); }
    // A row of the list chosen by the user; nothing for none.
    void lisAns_Select(std::optional<std::size_t> row);
    void lisAns_DblClick();
    // Return or Space on the list: the entry under the keyboard (`focused`, else
    // the selected one) shows its details. True when taken.
    bool lisAns_KeyDown(CalcKey key, std::optional<std::size_t> focused);
    void m_function_Click(std::size_t index, const Text& line, int selStart, int selLength);
    // Letters typed in the open function menu from `current` on.
    void m_function_Type(const Text& typed, std::optional<std::size_t> current);
    void m_help_help_Click();
    void m_help_version_Click() { host_.showAbout(); }
    // The platform's word that the opener of `path` failed after the open had
    // returned; true when it was one the help started.
    bool openFailed(const Text& path);

  private:
    void say(const Text& text, const Text& caption);
    std::optional<Text> selectedOrSay();
    void append(const Text& entry, bool keepLimit);
    void setInput(const Text& text);
    void select(std::optional<std::size_t> row);

    EngineGate& gate_;
    Nkalo& engine_;
    CalculatorSession& session_;
    CalculatorHost& host_;
    Calculator calc_;
    HelpStarter help_;

    Text input_;
    int caret_ = 0;
    InputInsert insert_;
    std::deque<Text> entries_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> found_;
    FmainPlaces places_{};
    Box panel_{};
};

}  // namespace nk::ui
