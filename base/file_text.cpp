#include "base/file_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__)
#include "base/cp932_wasm.h"
#endif

namespace nk {

namespace {

#if defined(__EMSCRIPTEN__)
// Windows' Shift_JIS in the WebAssembly build: its C library (musl) knows only
// JIS X 0208's, without the code page's additions (①, the IBM kanji) and with
// other forms of a few signs (〜 for ～); the browser's own decoder (node's in the
// tests) is the code page's, character for character (base/cp932_wasm.cpp).
bool cp932ToUtf8(std::string_view in, std::string& out, std::string*) {
    // The browsers read a byte 0x80 alone as U+0080, which the code page refuses.
    if (in.find('\x80') == std::string_view::npos) {
        out.assign(in.size() * 3 + 1, '\0');  // a one-byte katakana takes three
        const int n = nk_cp932_to_utf8(in.data(), static_cast<int>(in.size()), out.data(),
                                       static_cast<int>(out.size()));
        if (n >= 0) {
            out.resize(static_cast<std::size_t>(n));
            return true;
        }
    }
    // A sequence the code page refuses: character by character, a refused byte
    // becoming U+FFFD and the reading going on at the next, as with glibc's.
    out.clear();
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == 0x80) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const int length = lead && i + 1 < in.size() ? 2 : 1;
        const int c = nk_cp932_char(in.data() + i, length);
        if (c < 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const char16_t unit = static_cast<char16_t>(c);
        out += toUtf8(TextView(&unit, 1));
        i += static_cast<std::size_t>(length);
    }
    return true;
}
#else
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
#endif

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
