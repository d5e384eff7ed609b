#pragma once
// The interactive calculator's lines: through the line editor module, or, when
// it cannot be loaded, read as they are typed (the terminal's own editing, no
// history), after saying so once.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/line_editor_module.h"

namespace nkalo {

class LineReader {
  public:
    // Lines of standard input, shown on `terminal`.
    explicit LineReader(std::FILE* terminal);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // One line without its end; nothing at the end of input. A line not
    // `remembered` (an input box's answer) joins no history.
    std::optional<std::string> read(const char* prompt, bool remembered = true);
    // Ends the line the prompt stands on, after a read that gave nothing.
    void endLine();

  private:
    std::FILE* terminal_;
    const LineEditorCalls* calls_ = nullptr;
    void* editor_ = nullptr;
};

}  // namespace nkalo
