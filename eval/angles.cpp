#include "eval/angles.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "eval/numbers.h"
#include "eval/preprocess.h"

namespace nk::ev {

namespace {

constexpr std::size_t npos = TextView::npos;

bool isNumberChar(char16_t c) { return isDigit(c) || c == u'.'; }

// The ")" closing the "(" at i, or npos.
std::size_t closeOf(TextView t, std::size_t i) {
    std::size_t depth = 0;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (t[j] == u'(') {
            ++depth;
        } else if (t[j] == u')' && --depth == 0) {
            return j;
        }
    }
    return npos;
}

// The text without blanks around it and without parentheses enclosing all of it.
TextView unwrapped(TextView t) {
    t = trimmedBlanks(t);
    while (!t.empty() && t.front() == u'(' && closeOf(t, 0) == t.size() - 1)
        t = trimmedBlanks(t.substr(1, t.size() - 2));
    return t;
}

// The first character at or after i (or before i, backwards) that is no blank,
// or 0 at the end.
char16_t nextSolid(TextView t, std::size_t i, std::size_t e) {
    while (i < e && t[i] == u' ') ++i;
    return i < e ? t[i] : 0;
}
char16_t previousSolid(TextView t, std::size_t i, std::size_t b) {
    while (i > b && t[i - 1] == u' ') --i;
    return i > b ? t[i - 1] : 0;
}

// The place of the degree mark that term [b, e) multiplies in last, npos for a
// term that is blank, or nothing when the term is not linear in such a mark.
std::optional<std::size_t> degreeFactor(TextView t, std::size_t b, std::size_t e) {
    std::size_t mark = npos;
    bool solid = false;
    for (std::size_t i = b; i < e; ++i) {
        if (t[i] != u' ') solid = true;
        if (t[i] != u'(') continue;
        if (t.substr(i).starts_with(kDegreeText)) mark = i;
        if ((i = closeOf(t, i)) == npos) return std::nullopt;
    }
    if (mark == npos) return solid ? std::nullopt : std::optional<std::size_t>(npos);
    // Multiplied in: the term's first factor, after "*", or next to what the
    // implied "*" joins it to (a blank between them stops that).
    if (mark > b && !isNumberChar(t[mark - 1]) && t[mark - 1] != u')') {
        const char16_t before = previousSolid(t, mark, b);
        if (before != 0 && before != u'*') return std::nullopt;
    }
    const std::size_t after = mark + kDegreeText.size();
    if (after < e && !isNumberChar(t[after]) && t[after] != u'(') {
        const char16_t next = nextSolid(t, after, e);
        if (next != 0 && next != u'*' && next != u'/') return std::nullopt;
    }
    // "%" would round what the mark has been multiplied into.
    for (std::size_t i = after; i < e; ++i) {
        if (t[i] == u'%') return std::nullopt;
        if (t[i] == u'(' && (i = closeOf(t, i)) == npos) return std::nullopt;
    }
    return mark;
}

}  // namespace

std::optional<Text> inDegrees(TextView argument) {
    if (findText(argument, kDegreeText) == npos) return std::nullopt;
    const TextView t = unwrapped(argument);
    // The terms at the top level, between "+" and "-"; comparisons are no angle.
    std::vector<std::size_t> marks;
    std::size_t termStart = 0;
    for (std::size_t i = 0; i <= t.size(); ++i) {
        const char16_t c = i < t.size() ? t[i] : u'+';
        if (c == u'(') {
            i = closeOf(t, i);
            if (i == npos) return std::nullopt;
        } else if (c == u')' || c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            return std::nullopt;
        } else if (c == u'+' || c == u'-') {
            const std::optional<std::size_t> mark = degreeFactor(t, termStart, i);
            if (!mark) return std::nullopt;
            if (*mark != npos) marks.push_back(*mark);
            termStart = i + 1;
        }
    }
    if (marks.empty()) return std::nullopt;
    Text out;
    out.reserve(t.size());
    std::size_t from = 0;
    for (const std::size_t m : marks) {
        out.append(t.substr(from, m - from));
        out += u"(1)";
        from = m + kDegreeText.size();
    }
    out.append(t.substr(from));
    return out;
}

namespace {

// A product or quotient of numbers and π, read as the evaluator reads it: the
// number it multiplies π by, and the power of π (1 for a multiple of π).
struct PiProduct {
    double times = 1;
    int power = 0;
};

class PiReader {
  public:
    explicit PiReader(TextView t) : t_(t) {}

    std::optional<PiProduct> all() {
        std::optional<PiProduct> p = group();
        if (!p || i_ != t_.size()) return std::nullopt;
        return p;
    }

  private:
    // Deeper nesting is no multiple of π anyone writes; it must not exhaust the stack.
    static constexpr int kMaxDepth = 32;

    void blanks() {
        while (i_ < t_.size() && t_[i_] == u' ') ++i_;
    }
    char16_t peek() const { return i_ < t_.size() ? t_[i_] : 0; }

    // [sign] factor, then factors joined by "*", "/" or an implied "*".
    std::optional<PiProduct> group() {
        if (++depth_ > kMaxDepth) return std::nullopt;
        blanks();
        bool negative = false;
        if (peek() == u'-' || peek() == u'+') {
            negative = peek() == u'-';
            ++i_;
        }
        std::optional<PiProduct> acc = factor();
        while (acc) {
            const std::size_t end = i_;
            blanks();
            const char16_t c = peek();
            const bool joined =
                i_ == end && (c == u'(' || (t_[end - 1] == u')' && isNumberChar(c)));
            if (c == u'*' || c == u'/') {
                ++i_;
                const std::optional<PiProduct> f = factor();
                if (!f) return std::nullopt;
                if (c == u'*') {
                    acc->times *= f->times;
                    acc->power += f->power;
                } else {
                    acc->times /= f->times;
                    acc->power -= f->power;
                }
            } else if (joined) {
                const std::optional<PiProduct> f = factor();
                if (!f) return std::nullopt;
                acc->times *= f->times;
                acc->power += f->power;
            } else {
                break;
            }
        }
        --depth_;
        if (acc && negative) acc->times = -acc->times;
        return acc;
    }

    std::optional<PiProduct> factor() {
        blanks();
        const std::size_t start = i_;
        if (peek() == u'(') {
            if (t_.substr(i_).starts_with(kPiText)) {
                i_ += kPiText.size();
                return PiProduct{1, 1};
            }
            ++i_;
            std::optional<PiProduct> inner = group();
            blanks();
            if (!inner || peek() != u')') return std::nullopt;
            ++i_;
            return inner;
        }
        bool digits = false, point = false;
        while (i_ < t_.size() && (isDigit(t_[i_]) || (t_[i_] == u'.' && !point))) {
            digits |= isDigit(t_[i_]);
            point |= t_[i_] == u'.';
            ++i_;
        }
        // A blank inside a number would join its digits, as the evaluator reads it.
        if (!digits || peek() == u'.' || (peek() == u' ' && isDigit(nextSolid(t_, i_, t_.size()))))
            return std::nullopt;
        return PiProduct{leadingValue(t_.substr(start, i_ - start)), 0};
    }

    TextView t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// Two products of a few roundings each: the multiple's own and π's.
constexpr double kQuarterTolerance = 4 * 0x1p-53;
constexpr double kAgreement = 0x1p-40;

}  // namespace

std::optional<Turn> piQuarters(TextView argument, double x) {
    if (findText(argument, kPiText) == npos) return std::nullopt;
    const std::optional<PiProduct> p = PiReader(trimmedBlanks(argument)).all();
    if (!p || p->power != 1 || !std::isfinite(p->times)) return std::nullopt;
    const double quarters = 2 * p->times;
    const double k = std::nearbyint(quarters);
    if (k == 0 || std::fabs(quarters - k) > kQuarterTolerance * std::fabs(k)) return std::nullopt;
    // The evaluator's value must be that multiple, whatever the reading above missed.
    if (std::fabs(x - p->times * std::numbers::pi) > kAgreement * std::fabs(x)) return std::nullopt;
    double q = std::fmod(k, 4.0);
    if (q < 0) q += 4;
    return Turn{static_cast<int>(q), 0};
}

namespace {

// π/180 in two parts.
constexpr double kDegreeHigh = 0.017453292519943295;
constexpr double kDegreeLow = 2.9486522708701687e-19;

double radians(double degrees) { return std::fma(degrees, kDegreeHigh, degrees * kDegreeLow); }
// Within ±45 degrees; exact where the value is rational (0, ±30, ±45).
double sinIn(double d) { return std::fabs(d) == 30 ? std::copysign(0.5, d) : std::sin(radians(d)); }
double cosIn(double d) { return std::cos(radians(d)); }
double tanIn(double d) { return std::fabs(d) == 45 ? std::copysign(1.0, d) : std::tan(radians(d)); }

}  // namespace

Turn turnOfDegrees(double degrees) {
    // Both steps are exact: the remainder of a division, and a difference
    // smaller than its operands on the same grid.
    const double r = std::fmod(degrees, 360.0);
    const double q = std::nearbyint(r / 90);
    return {static_cast<int>(q) & 3, r - 90 * q};
}

double sinOf(const Turn& a) {
    switch (a.quadrant) {
        case 0: return sinIn(a.degrees);
        case 1: return cosIn(a.degrees);
        case 2: return -sinIn(a.degrees);
        default: return -cosIn(a.degrees);
    }
}

double cosOf(const Turn& a) {
    switch (a.quadrant) {
        case 0: return cosIn(a.degrees);
        case 1: return -sinIn(a.degrees);
        case 2: return -cosIn(a.degrees);
        default: return sinIn(a.degrees);
    }
}

double tanOf(const Turn& a) {
    const double t = tanIn(a.degrees);
    if (a.quadrant % 2 == 0) return t;
    return t == 0 ? std::numeric_limits<double>::infinity() : -1 / t;
}

double cotOf(const Turn& a) {
    const double t = tanIn(a.degrees);
    if (a.quadrant % 2 == 1) return -t;
    return t == 0 ? std::numeric_limits<double>::infinity() : 1 / t;
}

}  // namespace nk::ev
