#include "base/file_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace nk {

namespace {

// Windows' Shift_JIS. A byte that starts no character becomes U+FFFD and the
// reading goes on, so the rest of the file still comes through.
bool cp932ToUtf8(std::string_view in, std::string& out, std::string* reason) {
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // The C library's converter modules are installed apart from it (gconv).
        if (reason)
            *reason =
                std::string("no Shift_JIS (CP932) converter: iconv_open: ") + std::strerror(errno);
        return false;
    }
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

std::optional<Text> decodeFileText(std::string_view bytes, std::string* reason) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (std::optional<Text> text = fromValidUtf8(bytes)) return joinLines(*text);
    std::string utf8;
    if (!cp932ToUtf8(bytes, utf8, reason)) return std::nullopt;
    return joinLines(fromUtf8(utf8));
}

}  // namespace nk
