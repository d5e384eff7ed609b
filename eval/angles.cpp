#include "eval/angles.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "eval/numbers.h"
#include "eval/preprocess.h"

namespace nk::ev {

namespace {

bool isNumberChar(char16_t c) { return isDigit(c) || c == u'.'; }

// A view's characters, its brackets matched by its text's table: a scan at the
// top level steps over a group at once, so nested calls cost no more than their
// own top levels.
struct Scan {
    const Buf& b;
    char16_t at(Pos i) const { return b.at(i); }
    // The ")" closing the "(" at i, or -1.
    Pos close(Pos i) const { return b.match(i); }
    bool degreeAt(Pos i, Pos e) const {
        const Pos n = static_cast<Pos>(kDegreeText.size());
        return i + n <= e && TextView(b.text()).substr(static_cast<std::size_t>(i),
                                                       kDegreeText.size()) == kDegreeText;
    }
    // The first place at or after i (or before i, backwards) that is no blank;
    // 0 at the end.
    char16_t nextSolid(Pos i, Pos e) const {
        while (i < e && at(i) == u' ') ++i;
        return i < e ? at(i) : 0;
    }
    char16_t previousSolid(Pos i, Pos from) const {
        while (i > from && at(i - 1) == u' ') --i;
        return i > from ? at(i - 1) : 0;
    }
};

// The view without blanks around it and without parentheses enclosing all of it.
View unwrapped(const Scan& s, View v) {
    for (;;) {
        trim(v);
        if (v.empty() || s.at(v.b) != u'(' || s.close(v.b) != v.e - 1) return v;
        v = View{v.buf, v.b + 1, v.e - 1};
    }
}

constexpr Pos kNone = -1;

// A term without a mark that is zero whatever it is added to: zero digits, or a
// product whose last operand is empty ("2*" in "2*-90度", which reads 2*0 - 90度).
bool zeroTerm(const Scan& s, Pos b, Pos e) {
    if (s.previousSolid(e, b) == u'*') return true;
    bool zero = false;
    for (Pos i = b; i < e; ++i) {
        const char16_t c = s.at(i);
        if (c == u'0') {
            zero = true;
        } else if (c != u'.' && c != u' ') {
            return false;
        }
    }
    return zero;
}

// The place of the degree mark that term [b, e) multiplies in last, kNone for
// a term that is blank or zero, or nothing when the term is not linear in such a
// mark.
std::optional<Pos> degreeFactor(const Scan& s, Pos b, Pos e) {
    Pos mark = kNone;
    bool solid = false;
    for (Pos i = b; i < e; ++i) {
        if (s.at(i) != u' ') solid = true;
        if (s.at(i) != u'(') continue;
        if (s.degreeAt(i, e)) mark = i;
        if ((i = s.close(i)) < 0) return std::nullopt;
    }
    if (mark == kNone)
        return solid && !zeroTerm(s, b, e) ? std::nullopt : std::optional<Pos>(kNone);
    // Multiplied in: the term's first factor, after "*", or next to what the
    // implied "*" joins it to (a blank between them stops that).
    if (mark > b && !isNumberChar(s.at(mark - 1)) && s.at(mark - 1) != u')') {
        const char16_t before = s.previousSolid(mark, b);
        if (before != 0 && before != u'*') return std::nullopt;
    }
    const Pos after = mark + static_cast<Pos>(kDegreeText.size());
    if (after < e && !isNumberChar(s.at(after)) && s.at(after) != u'(') {
        const char16_t next = s.nextSolid(after, e);
        if (next != 0 && next != u'*' && next != u'/') return std::nullopt;
    }
    // "%" would round what the mark has been multiplied into.
    for (Pos i = after; i < e; ++i) {
        if (s.at(i) == u'%') return std::nullopt;
        if (s.at(i) == u'(' && (i = s.close(i)) < 0) return std::nullopt;
    }
    return mark;
}

}  // namespace

InDegrees inDegrees(View argument, nk::Text* text) {
    const Scan s{*argument.buf};
    InDegrees d;
    View v = unwrapped(s, argument);
    // Signs before a group that holds the rest: 0 - (...) is that group's angle
    // with its sign turned.
    for (;;) {
        Pos i = v.b;
        char16_t sign = 0;
        while (i < v.e && (s.at(i) == u' ' || s.at(i) == u'+' || s.at(i) == u'-'))
            if (s.at(i++) != u' ') sign = s.at(i - 1);
        if (sign == 0 || i == v.e || s.at(i) != u'(' || s.close(i) != v.e - 1) break;
        d.negative = d.negative != (sign == u'-');
        d.operations = true;
        v = unwrapped(s, View{v.buf, i, v.e});
    }
    // The terms at the top level, between "+" and "-"; comparisons are no angle.
    std::vector<Pos> marks;
    Pos termStart = v.b, lastTerm = v.b;
    char16_t lastSign = 0;
    bool onlyLast = true;  // every term but the last is blank
    for (Pos i = v.b; i <= v.e; ++i) {
        const char16_t c = i < v.e ? s.at(i) : u'+';
        if (c == u'(') {
            i = s.close(i);
            if (i < 0 || i >= v.e) return {};
        } else if (c == u')' || c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            return {};
        } else if (c == u'+' || c == u'-') {
            const std::optional<Pos> mark = degreeFactor(s, termStart, i);
            if (!mark) return {};
            if (*mark != kNone) {
                onlyLast = onlyLast && i == v.e;
                marks.push_back(*mark);
            }
            if (i < v.e) lastSign = c;
            lastTerm = termStart;
            termStart = i + 1;
        }
    }
    if (marks.empty()) return {};
    // One term that ends in its mark (after any signs): the angle is the value
    // of what the mark multiplies, read in place.
    const Pos mark = marks.back();
    const Pos end = mark + static_cast<Pos>(kDegreeText.size());
    if (onlyLast && s.nextSolid(end, v.e) == 0) {
        View factor{v.buf, lastTerm, mark};
        trim(factor);
        d.operations = d.operations || lastSign != 0;
        if (!factor.empty() && s.at(factor.e - 1) == u'*') {
            --factor.e;
            trim(factor);
            d.operations = true;
            if (factor.empty()) d.zero = true;
        }
        if (!factor.empty()) d.operations = true;
        d.kind = InDegrees::Factor;
        d.factor = factor;
        d.negative = d.negative != (lastSign == u'-');
        return d;
    }
    d.kind = InDegrees::Text;
    if (!text) return d;
    const TextView t = TextView(s.b.text());
    text->reserve(static_cast<std::size_t>(v.size()));
    Pos from = v.b;
    for (const Pos m : marks) {
        text->append(t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(m - from)));
        *text += u"(1)";
        from = m + static_cast<Pos>(kDegreeText.size());
    }
    text->append(t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(v.e - from)));
    return d;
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
        if (!digits || peek() == u'.') return std::nullopt;
        std::size_t j = i_;
        while (j < t_.size() && t_[j] == u' ') ++j;
        if (j > i_ && j < t_.size() && isDigit(t_[j])) return std::nullopt;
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
// Within ±45 degrees; exact where the value is rational (0, ±30, ±45), and
// the nearest double to √2/2 at ±45, which sin(π/4) misses by one unit.
double sinIn(double d) {
    if (std::fabs(d) == 30) return std::copysign(0.5, d);
    if (std::fabs(d) == 45) return std::copysign(std::numbers::sqrt2 / 2, d);
    return std::sin(radians(d));
}
double cosIn(double d) {
    return std::fabs(d) == 45 ? std::numbers::sqrt2 / 2 : std::cos(radians(d));
}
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
