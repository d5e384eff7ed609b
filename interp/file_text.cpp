#include "interp/file_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace nk {

namespace {

bool isValidUtf8(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;  // overlong
            if (c == 0xED) hi = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;  // overlong
            if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (i + extra >= n) return false;  // cut short at the end
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (t < lo || t > hi) : (t & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Windows' Shift_JIS. A byte that starts no character becomes U+FFFD and the
// reading goes on, so the rest of the file still comes through.
bool cp932ToUtf8(std::string_view in, std::string& out, std::string* reason) {
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // The C library's converter modules are installed apart from it (gconv).
        if (reason)
            *reason = std::string("no Shift_JIS (CP932) converter: iconv_open: ") + std::strerror(errno);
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
    if (isValidUtf8(bytes)) return joinLines(fromUtf8(bytes));
    std::string utf8;
    if (!cp932ToUtf8(bytes, utf8, reason)) return std::nullopt;
    return joinLines(fromUtf8(utf8));
}

}  // namespace nk
