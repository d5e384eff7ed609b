/*
 * Converts between UTF-8 bytes and UTF-16 text, and trims, compares and searches such text. Both
 * decoding functions share one decoder and differ in whether an invalid byte is replaced or ends
 * the work; encoding replaces lone surrogates in turn. instr puts 1-based positions on top of the
 * 0-based findText. No state is kept between calls.
 */
#include "base/text.h"

#include <bit>
#include <cstring>

namespace nk {

namespace {

// Decodes s into out. strict: stop at the first invalid sequence and say so;
// otherwise each invalid byte becomes U+FFFD.
bool decodeUtf8(std::string_view s, Text& out, bool strict) {
    // Enough for any input: a sequence never gives more UTF-16 units than it has bytes (four bytes
    // give two units, an invalid byte gives one).
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {  // a run of ASCII, the usual text, in one step
            std::size_t j = i + 1;
            while (j < n && static_cast<unsigned char>(s[j]) < 0x80) ++j;
            out.append(s.begin() + static_cast<std::ptrdiff_t>(i),
                       s.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
            continue;
        }
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        {
            // Counts the continuation bytes the lead byte calls for. Stray continuation bytes, C0,
            // C1 and F5 upwards get 0 and so count as invalid.
            const std::size_t extra = (c >= 0xC2 && c <= 0xDF)   ? 1
                                      : (c >= 0xE0 && c <= 0xEF) ? 2
                                      : (c >= 0xF0 && c <= 0xF4) ? 3
                                                                 : 0;
            if (extra > 0) {
                // The mask keeps the lead byte's payload bits. For E3 81 82 it is 0x0F, so v goes
                // 0x3, 0xC1, 0x3042.
                char32_t v = c & (0x3F >> extra);
                bool ok = true;
                for (std::size_t k = 1; k <= extra; ++k) {
                    if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
                }
                // The smallest value that needs this length; it refuses overlong forms such as E0
                // 80 80, which would otherwise decode to 0.
                const char32_t minv = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
                if (ok && v >= minv && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    len = extra + 1;
                }
            }
            // ASCII was dealt with above, so a length of 1 here means an invalid sequence. When
            // not strict, just one byte is consumed: a cut-off E3 81 becomes two U+FFFD.
            if (strict && len == 1) return false;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return true;
}

}  // namespace

Text fromUtf8(std::string_view s) {
    Text out;
    decodeUtf8(s, out, false);
    return out;
}

std::optional<Text> fromValidUtf8(std::string_view s) {
    Text out;
    if (!decodeUtf8(s, out, true)) return std::nullopt;
    return out;
}

std::string toUtf8(TextView t) {
    std::string out;
    // Three bytes is the most one unit can need; a surrogate pair takes four for its two.
    out.reserve(t.size() * 3);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] < 0x80) {  // a run of ASCII in one step
            std::size_t j = i + 1;
            while (j < t.size() && t[j] < 0x80) ++j;
            out.append(t.begin() + static_cast<std::ptrdiff_t>(i),
                       t.begin() + static_cast<std::ptrdiff_t>(j));
            // The loop's ++i then lands on j, the first character after the run.
            i = j - 1;
            continue;
        }
        char32_t cp = t[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
            t[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Strips U+0020 alone, so tabs and the ideographic space stay; a text of blanks gives an empty
// view.
TextView trimmedBlanks(TextView t) {
    std::size_t b = 0, e = t.size();
    while (b < e && t[b] == u' ') ++b;
    while (e > b && t[e - 1] == u' ') --e;
    return t.substr(b, e - b);
}

// Only text is raised, so upper must already be in capitals to match.
bool equalsRaised(TextView text, TextView upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upperAscii(text[i]) != upper[i]) return false;
    return true;
}

Text upperAscii(TextView t) {
    Text out(t);
    for (auto& c : out)
        if (const char16_t u = upperAscii(c); u != c) c = u;
    return out;
}

std::size_t findText(TextView hay, TextView needle, std::size_t from) {
    // Short texts gain nothing from the byte search; it needs the low byte first.
    constexpr std::size_t kShort = 64;
    // The empty needle must leave here, because needle[0] is read below.
    if (needle.empty() || hay.size() < kShort || std::endian::native != std::endian::little)
        return hay.find(needle, from);
    const std::size_t m = needle.size();
    // Testing from first keeps the subtraction from wrapping, and passing both tests ensures that
    // lastStart does not wrap either.
    if (from > hay.size() || hay.size() - from < m) return TextView::npos;
    const char16_t first = needle[0];
    const auto* const bytes = reinterpret_cast<const unsigned char*>(hay.data());
    const std::size_t lastStart = hay.size() - m;  // the last place the needle fits
    std::size_t i = from;
    while (i <= lastStart) {
        // The range ends at the low byte of lastStart, so a hit never lies beyond the last
        // possible place; at i == lastStart it is one byte long.
        const void* hit = std::memchr(bytes + 2 * i, first & 0xFF, 2 * (lastStart - i) + 1);
        if (!hit) return TextView::npos;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
        i = at / 2;
        // An odd offset is the high byte of a character.
        if (at % 2 == 0 && hay[i] == first && hay.substr(i, m) == needle) return i;
        // Also right after an odd hit: byte 7 belongs to character 3, whose low byte 6 was already
        // searched without a match.
        ++i;
    }
    return TextView::npos;
}

// Returns 0 for not found. A start of 0 counts as 1, and one place past the end is still allowed,
// where an empty needle is found.
std::size_t instr(TextView hay, TextView needle, std::size_t start) {
    if (start < 1) start = 1;
    if (start > hay.size() + 1) return 0;
    const std::size_t p = findText(hay, needle, start - 1);
    return p == TextView::npos ? 0 : p + 1;
}

}  // namespace nk
