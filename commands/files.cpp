// FILE, RUN, FILELEN, DIR and the file operations HIDE reaches.
#include <string>

#include "base/file_text.h"
#include "commands/commands.h"
#include "eval/numbers.h"

namespace nk {

// "/" separates words, so a path reaches a command with its slashes written
// as escapes ("[SURASSYU]"); the operating system gets them back as "/".
bool FILEEXIST(Engine& e, const Text& word) { return e.platform().fileExists(unescape(word)); }

Text strLoadFile(Engine& e, const Text& word) {
    const Text path = unescape(word);
    if (!e.platform().fileExists(path)) {
        e.strNkaloErr(35, path);
        return {};
    }
    std::string bytes;
    const ReadStatus st = e.platform().readFile(path, bytes);
    if (st == ReadStatus::Missing) {
        e.strNkaloErr(35, path);
        return {};
    }
    if (st != ReadStatus::Ok) {
        e.strNkaloErr(36, path);
        return {};
    }
    // Bytes that cannot be decoded (no Shift_JIS converter installed) are a
    // file that cannot be read, as far as the error table goes.
    std::optional<Text> text = decodeFileText(bytes);
    if (!text) {
        e.strNkaloErr(36, path);
        return {};
    }
    return *std::move(text);
}

std::int16_t intFileRun(Engine& e, const Text& word) {
    const Text path = unescape(word);
    if (e.platform().shellOpen(path)) return e.nkalo.True;
    e.strNkaloErr(34, path);
    return e.nkalo.False;
}

namespace cmd {

Text FILE(Engine& e, CommandWords& words) { return strLoadFile(e, words[1]); }

Text RUN(Engine& e, CommandWords& words) {
    const Text program = strLoadFile(e, words[1]);
    // Files that run each other hold all their texts at once. A file is decoded
    // and then scanned, so each of its characters counts twice against the run.
    RunBudget& budget = e.budget();
    if (!budget.holdFile(program.size())) {
        e.strNkaloErr(10, u"");
        return {};
    }
    struct Release {
        RunBudget& budget;
        std::size_t size;
        ~Release() { budget.releaseFile(size); }
    } release{budget, program.size()};
    if (!budget.charge(2 * program.size())) {
        e.strNkaloErr(10, u"");
        return {};
    }
    // A failed load has raised its error, so the scan returns at once.
    return e.strNkaloScan(program, words[2]);
}

Text FILELEN(Engine& e, CommandWords& words) {
    const auto size =
        FILEEXIST(e, words[1]) ? e.platform().fileSize(unescape(words[1])) : std::nullopt;
    if (!size) {
        e.strNkaloErr(22, u"");
        return {};
    }
    return numberText(static_cast<double>(*size));
}

Text DIR(Engine& e, CommandWords& words) {
    if (words[1].empty()) {
        e.platform().messageBox(u"すみません、まだプログラミングしていません m(_ _)m",
                                e.platform().settings().title);
        return {};
    }
    Text out;
    bool first = true;
    for (const Text& name : e.platform().listFiles(unescape(words[1]))) {
        if (!first) out += CRLF;
        first = false;
        out += name;
    }
    return out;
}

}  // namespace cmd
}  // namespace nk
