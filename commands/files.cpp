// FILE, RUN, FILELEN, DIR and the file operations HIDE reaches.
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "eval/numbers.h"

namespace nk {

namespace {

// Windows' Shift_JIS. A byte that starts no character becomes U+FFFD and the
// reading goes on, so the rest of the file still comes through.
bool cp932ToUtf8(std::string_view in, std::string& out) {
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    std::string src(in);
    char* ip = src.data();
    std::size_t il = src.size();
    char buf[4096];
    while (il > 0) {
        char* op = buf;
        std::size_t ol = sizeof buf;
        const std::size_t r = ::iconv(cd, &ip, &il, &op, &ol);
        out.append(buf, static_cast<std::size_t>(op - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++ip;
            --il;
        }
    }
    ::iconv_close(cd);
    return true;
}

// Lines end at CR LF, CR or LF alone (files written on Linux); they are joined
// with CR LF, and a final line end is not part of the text.
Text joinLines(const Text& s) {
    Text out;
    out.reserve(s.size() + s.size() / 8);
    const std::size_t n = s.size();
    std::size_t i = 0;
    bool first = true;
    while (i < n) {
        std::size_t j = i;
        while (j < n && s[j] != CR && s[j] != LF) ++j;
        if (!first) out += CRLF;
        first = false;
        out.append(s, i, j - i);
        if (j < n && s[j] == CR && j + 1 < n && s[j + 1] == LF) ++j;
        i = j + 1;
    }
    return out;
}

}  // namespace

// "/" separates words, so a path reaches a command with its slashes written
// as escapes ("[SURASSYU]"); the operating system gets them back as "/".
bool FILEEXIST(Engine& e, const Text& word) {
    return e.platform().fileExists(unescape(word));
}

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
    std::optional<Text> text = decodeFileText(bytes);
    if (!text) {
        e.strNkaloErr(36, path);
        return {};
    }
    return *std::move(text);
}

std::optional<Text> decodeFileText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (std::optional<Text> text = fromValidUtf8(bytes)) return joinLines(*text);
    std::string utf8;
    if (!cp932ToUtf8(bytes, utf8)) return std::nullopt;
    return joinLines(fromUtf8(utf8));
}

std::int16_t intFileRun(Engine& e, const Text& word) {
    const Text path = unescape(word);
    if (e.platform().shellOpen(path)) return e.nkalo.True;
    e.strNkaloErr(34, path);
    return e.nkalo.False;
}

namespace cmd {

Text FILE(Engine& e, CommandWords& words) {
    return strLoadFile(e, words[1]);
}

Text RUN(Engine& e, CommandWords& words) {
    const Text program = strLoadFile(e, words[1]);
    // Files that run each other hold all their texts at once.
    if (e.runTextHeld + program.size() > kMaxRunTextHeld) {
        e.strNkaloErr(10, u"");
        return {};
    }
    struct Hold {
        std::size_t& held;
        std::size_t size;
        ~Hold() { held -= size; }
    } hold{e.runTextHeld, program.size()};
    e.runTextHeld += program.size();
    // A failed load has raised its error, so the scan returns at once.
    return e.strNkaloScan(program, words[2]);
}

Text FILELEN(Engine& e, CommandWords& words) {
    const auto size = FILEEXIST(e, words[1]) ? e.platform().fileSize(unescape(words[1])) : std::nullopt;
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
