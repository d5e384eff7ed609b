#pragma once
// Line editing and history for the interactive calculator on a terminal, through
// libedit: arrow keys, Ctrl-R search, pasted text, history kept between sessions.
#include <cstdio>
#include <optional>
#include <string>

namespace nkalo {

class LineEditor {
  public:
    // Edits the lines of standard input, shown on `terminal`: standard error, or
    // standard output when standard error goes elsewhere.
    explicit LineEditor(std::FILE* terminal);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // One line (UTF-8) without its end; nothing at the end of input (Ctrl-D on
    // an empty line). Ctrl-C drops the line being typed and asks again. A line
    // not `remembered` (an input box's answer) joins no history.
    std::optional<std::string> read(const char* prompt, bool remembered = true);

    struct State;

  private:
    State* s_;
};

}  // namespace nkalo
