#pragma once
// Line editing and history for the interactive calculator on a terminal, through
// libedit: arrow keys, Ctrl-R search, history kept between sessions.
#include <optional>
#include <string>

namespace nkalo {

class LineEditor {
  public:
    // The history file: $XDG_STATE_HOME/pokoran/history, else ~/.local/state/pokoran/history.
    static std::string historyFile();
    static constexpr int kHistorySize = 1000;

    LineEditor();
    ~LineEditor();  // saves the history
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // One line without its end; nothing at the end of input (Ctrl-D on an empty
    // line). Ctrl-C drops the line being typed and asks again.
    std::optional<std::string> read(const char* prompt);

  private:
    struct State;
    State* s_;
};

}  // namespace nkalo
