/*
 * Looks for the editor module beside the executable once, in the constructor, and keeps its call
 * table and one editor for the object's life. Whether editor_ is null then decides how each read
 * goes: through the module's call, or as a prompt and a plain getline on std::cin.
 */
#include "cli/line_reader.h"

#include <dlfcn.h>

#include <iostream>

#include "platform/posix/program_folder.h"

namespace nkalo {

LineReader::LineReader(std::FILE* terminal) : terminal_(terminal) {
    const std::string path = nk::posix::executableFolder() + "/" + kLineEditorModulePath;
    // Kept loaded to the end: libedit's terminal state lives in it.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<LineEditorEntry>(::dlsym(module, kLineEditorEntryName)) : nullptr;
    if (!entry) {
        // A failed dlopen skips dlsym, so this still holds dlopen's own reason.
        const char* why = ::dlerror();
        std::cerr << "nkalo: cannot load the line editor " << path << ": "
                  << (why ? why : "no entry point")
                  << ": lines are read without editing or history\n"
                  << std::flush;
        return;
    }
    calls_ = entry();
    editor_ = calls_->open(terminal);
}

LineReader::~LineReader() {
    // After a failed load calls_ is null too, so this test guards both.
    if (editor_) calls_->close(editor_);
}

std::optional<std::string> LineReader::read(const char* prompt, bool remembered) {
    std::string line;
    if (editor_) {
        if (!calls_->read(editor_, prompt, remembered, &line)) return std::nullopt;
        return line;
    }
    std::fputs(prompt, terminal_);
    std::fflush(terminal_);
    if (!std::getline(std::cin, line)) {
        std::cin.clear();  // Ctrl-D ends this read only
        return std::nullopt;
    }
    // getline drops only the line feed: "1+1" ended by CR LF arrives with its CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void LineReader::endLine() {
    std::fputs("\n", terminal_);
    std::fflush(terminal_);
}

}  // namespace nkalo
