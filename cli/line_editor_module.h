#pragma once
// The interactive calculator's line editor (libedit) and its history file are a
// module of their own (modules/nkalo_edit.so beside the program), loaded when a
// session on a terminal starts: every other nkalo then starts without libedit,
// libbsd and the terminal libraries they pull in.
#include <cstdio>
#include <string>

namespace nkalo {

// The module's calls, plain functions over an editor of its own, so that the
// module needs no symbol of the program.
struct LineEditorCalls {
    // An editor of standard input, its line shown on `terminal`.
    void* (*open)(std::FILE* terminal);
    // One line into `line`; false at the end of input (Ctrl-D on an empty line).
    // A line not `remembered` (an input box's answer) joins no history.
    bool (*read)(void* editor, const char* prompt, bool remembered, std::string* line);
    // The end of the session: the history's last lines saved.
    void (*close)(void* editor);
};

using LineEditorEntry = const LineEditorCalls* (*)();
inline constexpr char kLineEditorModulePath[] = "modules/nkalo_edit.so";
inline constexpr char kLineEditorEntryName[] = "nkalo_line_editor";

}  // namespace nkalo
