// HEX, OCT and the radix reader "進数".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "commands/commands.h"
#include "eval/numbers.h"

namespace nk {

namespace {

// A blank (the sign position) and the digits of the 32-bit two's complement.
Text radixText(Engine& e, const Text& word, int base) {
    const std::optional<std::int32_t> n = round32(leadingValue(word));
    if (!n) {
        e.strNkaloErr(37, word);
        return {};
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(*n), base);
    Text out(1, u' ');
    for (const char* p = buf; p != res.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p >= 'a' ? *p - 'a' + 'A' : *p));
    return out;
}

// -1 for a character above "Z" (small letters among them).
int digitOf(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Non-ASCII characters sort below "A" in the program's own code page.
    if (c < u'A' || c > 0x7F) return 0;
    return -1;
}

// An empty or blank radix word means `fallback`; anything else must round to 2..36.
std::optional<int> radixWord(const Text& word, int fallback) {
    if (trimBlanks(word).empty()) return fallback;
    const std::optional<std::int16_t> r = round16(leadingValue(word));
    if (!r || *r < 2 || *r > 36) return std::nullopt;
    return *r;
}

// An integral double in radix `base`; each division of an integral double by
// the radix is exact, so no digit is lost.
Text integerInRadix(double v, int base) {
    if (v < 1) return u"0";
    Text digits;
    while (v >= 1) {
        const int d = static_cast<int>(std::fmod(v, base));
        digits.push_back(static_cast<char16_t>(d < 10 ? u'0' + d : u'A' + d - 10));
        v = (v - d) / base;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Reads `numeral` in radix `from` and shows its value written in radix `to`.
// The running total is kept as its plain form, so only 15 digits survive.
void strSinsuu(Engine& e, const Text& numeral, int from, int to) {
    const std::size_t point = numeral.find(u'.');
    const std::size_t n = point == Text::npos ? numeral.size() : point;
    Text total;
    for (std::size_t i = 0; i < n; ++i) {
        int value = digitOf(numeral[i]);
        if (value < 0) {
            e.strNkaloErr(37, u"");
            value = 0;
        }
        const double k = static_cast<double>(n - 1 - i);
        double sum = leadingValue(total);
        // A zero digit adds nothing, also where the power itself would overflow.
        if (value != 0) sum += value * std::pow(static_cast<double>(from), k);
        if (!std::isfinite(sum)) {
            e.strNkaloErr(37, numeral);
            return;
        }
        total = plainForm(sum);
    }
    if (to != 10 && !total.empty()) total = integerInRadix(leadingValue(total), to);
    e.platform().messageBox(total, e.platform().settings().title);
}

}  // namespace

namespace cmd {

Text HEX(Engine& e, CommandWords& words) { return radixText(e, words[1], 16); }
Text OCT(Engine& e, CommandWords& words) { return radixText(e, words[1], 8); }

Text SINSUU(Engine& e, CommandWords& words) {
    const std::optional<int> from = radixWord(words[2], 8);
    if (!from) {
        e.strNkaloErr(37, words[2]);
        return {};
    }
    const std::optional<int> to = radixWord(words[3], 10);
    if (!to) {
        e.strNkaloErr(37, words[3]);
        return {};
    }
    strSinsuu(e, words[1], *from, *to);
    return {};
}

}  // namespace cmd
}  // namespace nk
