#include "eval/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "base/number_io.h"

namespace nk {

namespace {

bool isSkipped(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Reads the number syntax from t[i..], skipping blanks, tabs and line feeds
// everywhere when `skip` is set. Returns the value and where reading stopped;
// `digits` tells whether any digit was read.
struct Scan {
    double value = 0;
    // Index into the scanned text, not into the ASCII copy, so skipped blanks count towards it.
    std::size_t end = 0;
    bool digits = false;
};

int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // Larger than either base, so the d >= base test in scanRadix also stops at characters that
    // are no digit at all.
    return 99;
}

// NaN becomes 0 and an infinity the largest double of its sign, so callers can compare and print
// the result without special cases.
double finite(double v) {
    if (std::isnan(v)) return 0;
    if (std::isinf(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

// The first position at or after i that is not skipped.
std::size_t pastSkipped(TextView t, std::size_t i, bool skip) {
    if (skip)
        while (i < t.size() && isSkipped(t[i])) ++i;
    return i;
}

// "&H" or "&O" and their digits, from i on.
Scan scanRadix(TextView t, std::size_t i, bool skip) {
    // The caller has already checked that t[i] and t[i + 1] exist and form the prefix. A prefix
    // with no digit after it leaves digits false and the value 0.
    Scan r;
    const int base = (t[i + 1] == u'H' || t[i + 1] == u'h') ? 16 : 8;
    i += 2;
    double v = 0;
    for (;;) {
        i = pastSkipped(t, i, skip);
        if (i >= t.size()) break;
        const int d = digitValue(t[i]);
        if (d >= base) break;
        v = v * base + d;
        r.digits = true;
        ++i;
    }
    // The sum is kept in a double, so a very long digit string ends at infinity rather than
    // wrapping, and is then clamped.
    r.value = finite(v);
    r.end = i;
    return r;
}

// An exponent after a mantissa ending at i ("E", "e", "D" or "d", a sign, its
// digits), appended to num as "e[-]digits"; the end of the number.
std::size_t scanExponent(TextView t, std::size_t i, bool skip, std::string& num) {
    const std::size_t n = t.size();
    if (i >= n || !(t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) return i;
    std::size_t j = pastSkipped(t, i + 1, skip);
    std::string ex = "e";
    if (j < n && (t[j] == u'+' || t[j] == u'-')) {
        if (t[j] == u'-') ex.push_back('-');
        ++j;
    }
    bool expDigits = false;
    for (;;) {
        j = pastSkipped(t, j, skip);
        if (j >= n || !isDigit(t[j])) break;
        // Leading zeros carry no weight; very long exponents saturate.
        const bool lead = t[j] == u'0' && (ex.empty() || ex.back() == 'e' || ex.back() == '-');
        // The cap leaves room for 11 digits, or 10 after a minus sign, which keeps decimalOrder's
        // sum within a long long.
        if (!lead && ex.size() < 12) ex.push_back(static_cast<char>(t[j]));
        expDigits = true;
        ++j;
    }
    // A letter without digits is not an exponent: num stays untouched and the number ends before
    // the letter. "12E" thus reads as 12 leniently and is refused by strictValue.
    if (!expDigits) return i;
    // All digits were leading zeros and were dropped, but from_chars needs at least one.
    if (ex.back() == 'e' || ex.back() == '-') ex.push_back('0');
    num += ex;
    return j;
}

// The value of num, an ASCII number [-]digits[.digits][e[-]digits].
double decimalValue(const std::string& num, bool plainWhole) {
    double v = 0;
    const char* b = num.data();
    if (*b == '-') ++b;
    // Register numbers, positions and counts: whole numbers of up to 15 digits are
    // exact as they are summed, and far more common than the rest.
    if (plainWhole) {
        for (const char* d = b; d != num.data() + num.size(); ++d) v = v * 10 + (*d - '0');
        return num[0] == '-' ? -v : v;
    }
    // Beyond the doubles is infinity, which finite() makes the largest double;
    // below them is 0.
    readDecimal(b, num.data() + num.size(), v);
    if (num[0] == '-') v = -v;
    return finite(v);
}

Scan scanNumber(TextView t, bool skip) {
    std::size_t i = pastSkipped(t, 0, skip);
    const std::size_t n = t.size();
    if (i + 1 < n && t[i] == u'&' &&
        (t[i + 1] == u'H' || t[i + 1] == u'h' || t[i + 1] == u'O' || t[i + 1] == u'o'))
        return scanRadix(t, i, skip);
    Scan r;
    std::string num;  // ASCII copy for the reader: [-]digits[.digits][e[-]digits]
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') num.push_back('-');
        ++i;
    }
    bool point = false;
    std::size_t mantDigits = 0;
    for (;;) {
        i = pastSkipped(t, i, skip);
        if (i >= n) break;
        if (isDigit(t[i])) {
            num.push_back(static_cast<char>(t[i]));
            ++mantDigits;
            ++i;
        } else if (t[i] == u'.' && !point) {
            num.push_back('.');
            point = true;
            ++i;
        } else {
            break;
        }
    }
    r.digits = mantDigits > 0;
    r.end = r.digits ? scanExponent(t, i, skip, num) : i;
    if (r.digits) r.value = decimalValue(num, !point && mantDigits <= 15 && r.end == i);
    return r;
}

}  // namespace

double leadingValue(TextView text) { return scanNumber(text, true).value; }

std::optional<double> strictValue(TextView text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == u' ') ++b;
    while (e > b && text[e - 1] == u' ') --e;
    // Only ordinary spaces are trimmed. A tab at either end, or a blank between digits, stops the
    // scan early and makes the text fail; an empty core fails for lack of digits.
    const TextView core = text.substr(b, e - b);
    const Scan s = scanNumber(core, false);
    if (!s.digits || s.end != core.size()) return std::nullopt;
    return s.value;
}

double roundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // Exactly halfway: 2.5 has the even floor 2 and stays there, 3.5 goes up to 4, and -2.5 has
    // the odd floor -3 and goes up to -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double powerOfTen(int n) {
    char text[16] = "1e";
    const char* const end = std::to_chars(text + 2, text + sizeof text, n).ptr;
    double v = 0;
    readDecimal(text, end, v);
    return v;
}

std::optional<std::int16_t> round16(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double r = roundHalfEven(x);
    // The range is tested after rounding and before the cast, which is undefined for values that
    // do not fit. 32767.4 passes as 32767, while 32767.5 rounds to 32768 and gives nothing.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> round32(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double r = roundHalfEven(x);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

namespace {

// x > 0 rounded to `count` significant digits: the digits and the power of ten
// of the first one.
void roundedDigits(double x, int count, std::string& digits, int& exp10) {
    char buf[kNumberRoom];
    // d.ddd...e±XX
    const char* const end = writeScientific(x, count - 1, buf);
    const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
    digits.assign(buf, 1);
    if (count > 1) digits.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
    const char* exp = e + 1;
    if (exp < end && *exp == '+') ++exp;
    exp10 = 0;
    std::from_chars(exp, end, exp10);
}

// The power of ten of the last digit a double below the normal ones holds: the
// smallest (4.9E-324) holds one.
constexpr int kLastHeldPlace = -324;
// 10^-307 is the smallest normal power of ten; a number text's digits times
// 10^(e + 20) stay normal down to the smallest double.
constexpr int kSmallestNormalPower = -307;
constexpr int kScaleUp = 20;
// The largest double's 15 digits, rounded down: rounded up they read past it.
constexpr std::string_view kLargestDigits = "179769313486231";

}  // namespace

void significantDigits(double x, std::string& digits, int& exp10) {
    roundedDigits(x, 15, digits, exp10);
}

Text numberText(double x) {
    x = finite(x);
    if (x == 0) return u" 0";
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        // A whole number of at most 15 digits: its 15 significant digits are its own.
        char buf[24];
        const auto end =
            std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::fabs(x))).ptr;
        Text out(1, x < 0 ? u'-' : u' ');
        out.append(buf, end);
        return out;
    }
    std::string digits;
    int e = 0;
    const double a = std::fabs(x);
    significantDigits(a, digits, e);
    // Below the normal doubles the 15 digits would show more than the double
    // holds: the digits down to its last place, which read back as the same
    // double when there are fewer than 15.
    if (a < DBL_MIN && e - kLastHeldPlace + 1 < 15)
        roundedDigits(a, e - kLastHeldPlace + 1, digits, e);
    if (e == 308 && digits > kLargestDigits) digits = kLargestDigits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out(1, x < 0 ? '-' : ' ');
    if (e > -5 && e < 15) {
        if (e < 0) {
            out += '.';
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out += digits;
        } else {
            const std::size_t intLen = static_cast<std::size_t>(e) + 1;
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out += digits.substr(0, intLen);
                out += '.';
                out += digits.substr(intLen);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += e < 0 ? '-' : '+';
        const int ae = e < 0 ? -e : e;
        if (ae < 10) out += '0';
        out += std::to_string(ae);
    }
    return Text(out.begin(), out.end());
}

Text plainForm(double x) {
    Text t = numberText(x);
    if (t[0] == u' ') t.erase(0, 1);
    if (!t.empty() && t[0] == u'.') t.insert(0, 1, u'0');
    if (t.size() > 1 && t[0] == u'-' && t[1] == u'.') t.insert(1, 1, u'0');
    return t;
}

Text strCalValToExpr(double x) {
    const Text s = numberText(x);
    const auto e = s.find(u'E');
    Text out(1, u'(');
    if (e == Text::npos) {
        out += s;
        out += u')';
        return out;
    }
    out.append(s, 0, e);
    out += u"*10^(";
    const int exp10 = static_cast<int>(leadingValue(TextView(s).substr(e + 1)));
    if (exp10 >= kSmallestNormalPower) {
        out.append(s, e + 1);
        out += u"))";
        return out;
    }
    // Powers of ten below the normal doubles have lost digits, and so would the
    // product: the digits are scaled down by a normal power instead.
    const std::string up = std::to_string(exp10 + kScaleUp);
    out.append(up.begin(), up.end());
    out += u")/10^(";
    const std::string by = std::to_string(kScaleUp);
    out.append(by.begin(), by.end());
    out += u"))";
    return out;
}

Text strCalHumanWatchVal(const Text& text) {
    const auto firstE = text.find(u'E');
    if (firstE == Text::npos) return text;  // no exponent: nothing to write out
    const Text m = text.substr(0, firstE);
    Text noPoint;
    for (char16_t c : m)
        if (c != u'.') noPoint.push_back(c);
    // Counts the sign position too, so for numberText's output d - 1 is the number of mantissa
    // digits.
    const double d = static_cast<double>(noPoint.size());
    const auto plus = text.find(u"E+");
    if (plus != Text::npos) {
        const Text x = text.substr(plus + 2);
        const double xv = leadingValue(x);
        // numberText uses "E+" only from exponent 15 on, so its texts always leave here: "
        // 1.5E+20" becomes " 1.5+10^20".
        if (xv > 10 || xv >= d - 1) return m + u"+10^" + x;
        // Left open by the rules: write it positionally, the point moved right by x.
        std::size_t k = 0;
        Text sign;
        if (!m.empty() && (m[0] == u' ' || m[0] == u'-')) {
            sign = m.substr(0, 1);
            k = 1;
        }
        const Text body = m.substr(k);
        const auto pt = body.find(u'.');
        const Text intPart = body.substr(0, pt);
        Text frac = pt == Text::npos ? Text() : body.substr(pt + 1);
        const std::size_t shift = xv > 0 ? static_cast<std::size_t>(xv) : 0;
        // Zeros fill the fraction when the point moves past its end. With enough digits they are
        // just split: " 1.2345E+02" gives " 123.45".
        if (frac.size() < shift) frac.append(shift - frac.size(), u'0');
        Text result = sign + intPart + frac.substr(0, shift);
        if (frac.size() > shift) {
            result += u'.';
            result.append(frac, shift);
        }
        return result;
    }
    const auto minus = text.find(u"E-");
    if (minus != Text::npos) {
        const Text x = text.substr(minus + 2);
        const double xv = leadingValue(x);
        if (xv > 10) return m + u"+10^-" + x;
        // Compares the exponent with the digit count: " 1E-05" has one digit and becomes "
        // 1+10^(-05)", while 15 digits with the same exponent are written out below.
        if (xv >= d - 1) return m + u"+10^(-" + x + u")";
        Text result = (!m.empty() && m[0] == u'-') ? u"-" : u" ";
        result += u"0.";
        // The first digit takes decimal place xv, so xv - 1 zeros precede it; the test keeps the
        // unsigned count from wrapping below zero.
        if (xv > 1) result.append(static_cast<std::size_t>(xv) - 1, u'0');
        for (std::size_t i = 0; i < m.size(); ++i) {
            const char16_t c = m[i];
            if (c == u'.') continue;
            // The sign position was already written at the start of result.
            if (i == 0 && (c == u' ' || c == u'-')) continue;
            result.push_back(c);
        }
        return result;
    }
    return text;
}

}  // namespace nk
