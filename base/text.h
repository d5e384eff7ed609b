#pragma once
// Text inside the engine is UTF-16, so lengths and 1-based positions count one
// unit per character as the language expects; UTF-8 appears only at the edges.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nk {

using Text = std::u16string;
using TextView = std::u16string_view;

inline constexpr char16_t CR = u'\r';
inline constexpr char16_t LF = u'\n';
inline constexpr const char16_t* CRLF = u"\r\n";

Text fromUtf8(std::string_view utf8);  // invalid sequences become U+FFFD
// The text of bytes that are valid UTF-8 throughout, or nothing.
std::optional<Text> fromValidUtf8(std::string_view utf8);
std::string toUtf8(TextView text);  // lone surrogates become U+FFFD

// Blanks are U+0020 only: tabs and line breaks are kept.
TextView trimmedBlanks(TextView text);
inline Text trimBlanks(TextView text) { return Text(trimmedBlanks(text)); }
// "0" to "9" in ASCII.
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only a-z are raised; every other character, full-width ones included, stays.
constexpr char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
Text upperAscii(TextView text);
// Command words, store names and keys: blanks around ignored, case ignored.
inline Text normWord(TextView text) { return upperAscii(trimBlanks(text)); }
// Whether text with a-z raised is upper, a text in upper case already.
bool equalsRaised(TextView text, TextView upper);
// normWord(text) == upper, without building the word: a command's words are
// compared with names once or more for every command run.
inline bool isWord(TextView text, TextView upper) {
    return equalsRaised(trimmedBlanks(text), upper);
}

// hay.find(needle, from), fast on long texts: the C library's byte search looks
// for the needle's first character.
std::size_t findText(TextView hay, TextView needle, std::size_t from = 0);
inline std::size_t findChar(TextView hay, char16_t c, std::size_t from = 0) {
    // Command words are short, and a loop here costs less than the call.
    if (hay.size() < 64) {
        for (std::size_t i = from; i < hay.size(); ++i)
            if (hay[i] == c) return i;
        return TextView::npos;
    }
    return findText(hay, TextView(&c, 1), from);
}

// 1-based position of needle in hay at or after start (1-based), 0 when absent.
std::size_t instr(TextView hay, TextView needle, std::size_t start = 1);

}  // namespace nk
