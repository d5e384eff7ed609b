/*
 * Turns the user's events into changes of the input line, the answer list and the selection, then
 * tells the host which part to mirror. A calculated line goes through the Calculator, and the kind
 * of its result decides whether an entry is appended, a report shown or the input cleared. State
 * is written before the host is notified, so changed() can read it back at once. The entries live
 * here while the window is open and pass through the session across the graph window.
 */
#include "rules/calculator_view.h"

#include <algorithm>
#include <iterator>

#include "rules/places.h"

namespace nk::ui {

namespace {

CalcSize designed(std::string_view control) {
    const Place p = place(kFmainPlaces, control);
    return {p.width, p.height};
}

}  // namespace

CalculatorView::CalculatorView(EngineGate& gate, Nkalo& engine, CalculatorSession& session,
                               CalculatorHost& host)
    : gate_(gate),
      engine_(engine),
      session_(session),
      host_(host),
      calc_(engine),
      help_(gate, engine) {}

int CalculatorView::inputLimit() const {
    return static_cast<int>(engine_.limits().expressionLength + 1);
}

Box CalculatorView::place(CalcControl c) const {
    if (c == CalcControl::lisAns) return places_.list;
    if (c == CalcControl::txtInp) return places_.input;
    if (c == CalcControl::Picture1) return panel_;
    return {};
}

void CalculatorView::say(const Text& text, const Text& caption) { gate_.messageBox(text, caption); }

void CalculatorView::setInput(const Text& text) {
    input_ = text;
    caret_ = static_cast<int>(text.size());
    host_.changed(CalcChange::Input);
}

// A row past the end counts as no selection. An unchanged selection notifies nobody, so a host
// that reports its mirrored row back through lisAns_Select causes no second notice.
void CalculatorView::select(std::optional<std::size_t> row) {
    if (row && *row >= entries_.size()) row.reset();
    if (row == selected_) return;
    selected_ = row;
    host_.changed(CalcChange::Selection);
}

void CalculatorView::append(const Text& entry, bool keepLimit) {
    entries_.push_back(entry);
    host_.changed(CalcChange::EntryAdded);
    // The oldest goes before the new entry is selected: selecting lays the list
    // out, and a removal after it would lay it out again.
    if (keepLimit && Calculator::overLimit(entries_.size())) {
        entries_.pop_front();
        // Every index shifts down by one with the removal: a selected entry 5 becomes 4, and a
        // selected entry 0 is the one that went, so nothing stays selected.
        if (selected_) selected_ = *selected_ > 0 ? std::optional(*selected_ - 1) : std::nullopt;
        host_.changed(CalcChange::OldestRemoved);
    }
    select(entries_.size() - 1);
}

void CalculatorView::Form_Load() {
    calc_.load();
    setInput({});
    // What an earlier calculator window left: its answers and the selected one.
    KeptAnswers kept = session_.take();
    entries_.assign(std::make_move_iterator(kept.entries.begin()),
                    std::make_move_iterator(kept.entries.end()));
    // Set directly, not through select(): the list is new, so the selection must be announced even
    // when its index equals the old one. take() has already dropped an index outside the entries.
    selected_ = kept.selected;
    host_.changed(CalcChange::Entries);
    host_.changed(CalcChange::Selection);
}

void CalculatorView::Form_Resize() {
    const CalcSize inner = host_.innerSize();
    const CalcSize panel = host_.pixels(designed("Picture1"));
    const CalcSize gap = host_.pixels(designed("gap"));
    const CalcSize input = host_.pixels(designed("txtInp"));
    // Picture1 is docked to the right edge over the full inner height.
    panel_ = {inner.width - panel.width, 0, panel.width, inner.height};
    // Set before the call below, because fmainResize is handed places_ as the current places.
    places_.input.height = host_.inputHeight(input.height);
    places_ = fmainResize(inner.width, inner.height, gap.width, gap.height, panel.width, places_,
                          [this](int h) { return host_.listHeight(h); });
    host_.changed(CalcChange::Places);
}

void CalculatorView::comCalSt_Click(const Text& line) {
    // A dialog opened by a calculation must not let another one start underneath it.
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return;
    // Reached only with the gate held, so a refused call leaves input_ as it was. The hold lasts
    // until the return, which covers the report's message box too: a calculation asked for while
    // that is open finds the gate busy.
    input_ = line;
    const CalcResult r = calc_.calculate(line);
    session_.entered(line, r.kind);
    switch (r.kind) {
        case CalcKind::Exit: host_.exitProgram(); return;
        case CalcKind::Empty:
            append(r.entry, false);  // the entry limit is not applied here
            return;
        case CalcKind::Failed:
            say(r.report, gate_.settings().title);
            append(r.entry, true);
            host_.changed(CalcChange::InputFocus);
            return;
        case CalcKind::Answer:
            append(r.entry, true);
            setInput({});
            return;
    }
}

bool CalculatorView::txtInp_KeyDown(CalcKey key, const Text& line) {
    std::optional<Text> shown;
    switch (key) {
        case CalcKey::Return:
            comCalSt_Click(line);
            return false;  // the line still sees it, as every key
        case CalcKey::Up: shown = session_.history.older(line); break;
        case CalcKey::Down: shown = session_.history.newer(line); break;
        case CalcKey::Escape:
            session_.history.restart();
            setInput({});
            return true;
        default: return false;
    }
    // At either end of the history there is no text to show: the line stays as it is, but the key
    // still counts as taken.
    if (shown) setInput(*shown);
    return true;
}

std::optional<Text> CalculatorView::selectedOrSay() {
    if (selected_) return entries_[*selected_];
    say(kNoSelection, gate_.settings().title);
    return std::nullopt;
}

void CalculatorView::comToClipBoard_Click() {
    if (const auto e = selectedOrSay()) gate_.setClipboardText(Calculator::answerOf(*e));
}

void CalculatorView::comIns_Click() {
    const auto e = selectedOrSay();
    if (!e) return;
    const auto q = Calculator::questionOf(*e);
    if (!q) return;
    setInput(*q);
    // The question is back to be edited, wherever the key was pressed.
    host_.changed(CalcChange::InputFocus);
}

void CalculatorView::comGrafu_Click() {
    // The answers stay with the program across the graph window.
    session_.keep({{entries_.begin(), entries_.end()}, selected_});
    host_.showGraph();
}

void CalculatorView::lisAns_Select(std::optional<std::size_t> row) { select(row); }

void CalculatorView::lisAns_DblClick() {
    const auto details = Calculator::detailsOf(selected_ ? entries_[*selected_] : Text());
    if (!details) return say(kNoFormula, gate_.settings().title);
    say(*details, kDetailsTitle);
}

bool CalculatorView::lisAns_KeyDown(CalcKey key, std::optional<std::size_t> focused) {
    if (key != CalcKey::Return && key != CalcKey::Space) return false;
    std::optional<std::size_t> row = focused ? focused : selected_;
    // The last resort is the newest entry: with 3 entries, none focused or selected, row 2 is
    // taken. An empty list leaves no row, and the key is not taken.
    if (!row && !entries_.empty()) row = entries_.size() - 1;
    if (!row || *row >= entries_.size()) return false;
    // The entry under the keyboard is the one a click would have selected.
    select(row);
    lisAns_DblClick();
    return true;
}

void CalculatorView::m_function_Click(std::size_t index, const Text& line, int selStart,
                                      int selLength) {
    if (index >= kFunctionEntries.size()) return;
    const FunctionInsert r =
        Calculator::insertFunction(kFunctionEntries[index], line, selStart, selLength);
    // The replaced range is measured on the line before the insertion and clamped to it: with 5
    // characters, a start of 3 and a length of 10, it starts at 3 with length 2.
    const int size = static_cast<int>(line.size());
    const int start = std::clamp(selStart, 0, size);
    insert_ = {start, std::clamp(selLength, 0, size - start), r.inserted};
    // Not through setInput(), which would put the caret at the end and announce a whole new line.
    input_ = r.text;
    caret_ = r.caret;
    host_.changed(CalcChange::InputInsert);
    host_.changed(CalcChange::InputFocus);
}

void CalculatorView::m_function_Type(const Text& typed, std::optional<std::size_t> current) {
    found_ = Calculator::findFunction(typed, current);
    host_.changed(CalcChange::FunctionFound);
}

void CalculatorView::m_help_help_Click() {
    const Text report = help_.start();
    if (!report.empty()) say(report, gate_.settings().title);
}

bool CalculatorView::openFailed(const Text& path) {
    const std::optional<Text> report = help_.openFailed(path);
    // No value means the path was not one the help started. An empty report still means it was, so
    // the result is true without a message.
    if (!report) return false;
    if (!report->empty()) say(*report, gate_.settings().title);
    return true;
}

}  // namespace nk::ui
