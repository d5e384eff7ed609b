#include "eval/format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "eval/numbers.h"

namespace nk {

namespace {

enum class Kind { Literal, Digit, Point, Comma, Percent, Exponent };
// The part of the number a placeholder belongs to. Parsing moves only forward through these, so
// every integer placeholder comes before the point and every exponent one after the "E".
enum Phase { kInt, kFrac, kExp };

// Runs of one placeholder and literal text kept as ranges of one buffer keep a
// long pattern to a few small tokens.
struct Token {
    Kind kind;
    char16_t ch = 0;    // Digit: '0' or '#'; Exponent: 'E' or 'e'
    char16_t sign = 0;  // Exponent: '+' or '-'
    Phase phase = kInt;
    std::size_t from = 0;   // Literal: its text in Section::literals
    std::size_t count = 1;  // Digit: placeholders in the run; Literal: length
};

// Counts are gathered over the whole section first, because aligning the first digit already needs
// the total number of placeholders.
struct Section {
    std::vector<Token> tokens;
    Text literals;
    int intDigits = 0, fracDigits = 0, expZeros = 0, expDigits = 0;
    int minInt = 0;  // integer digits always shown (from the leftmost "0")
    int scale = 0;   // commas right of the last integer placeholder
    int percents = 0;
    bool grouping = false, point = false, exponent = false;
};

// Quotes and backslashes are copied through unchanged, since parse reads them again; here they
// only keep a quoted or escaped ";" from splitting. The result has one to three entries, and an
// empty pattern gives one empty section.
std::vector<Text> splitSections(const Text& p) {
    std::vector<Text> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char16_t c = p[i];
        if (c == u'"') quoted = !quoted;
        // Both characters are taken together, so an escaped quote does not open a quoted stretch.
        // Inside quotes a backslash is an ordinary character, as it is in parse.
        if (!quoted && c == u'\\' && i + 1 < p.size()) {
            out.back() += c;
            out.back() += p[++i];
            continue;
        }
        if (!quoted && c == u';') {
            if (out.size() == 3) break;  // sections after the third are never used
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// One pass makes the tokens and counts; two more over the finished tokens settle minInt and the
// meaning of each comma, which depend on what stands further along. Characters without a meaning
// in the current phase become literals, such as a second "." or a comma after the point.
Section parse(const Text& s) {
    Section sec;
    Phase phase = kInt;
    auto literal = [&](const char16_t* text, std::size_t n) {
        if (sec.tokens.empty() || sec.tokens.back().kind != Kind::Literal) {
            sec.tokens.push_back({Kind::Literal});
            sec.tokens.back().from = sec.literals.size();
            sec.tokens.back().count = 0;
        }
        // Only the last token can grow, so each literal's text stays one unbroken range of the
        // buffer.
        sec.literals.append(text, n);
        sec.tokens.back().count += n;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'"') {
            const std::size_t end = s.find(u'"', i + 1);
            // An unclosed quote runs to the end of the section.
            const std::size_t stop = end == Text::npos ? s.size() : end;
            literal(s.data() + i + 1, stop - i - 1);
            i = stop;
        } else if (c == u'\\' && i + 1 < s.size()) {
            ++i;
            literal(s.data() + i, 1);
        } else if (c == u'0' || c == u'#') {
            // A run must agree in character and phase: "#,##0" gives "#", comma, "##", "0", four
            // integer placeholders in all.
            Token* last = sec.tokens.empty() ? nullptr : &sec.tokens.back();
            if (last && last->kind == Kind::Digit && last->ch == c && last->phase == phase)
                ++last->count;
            else
                sec.tokens.push_back({Kind::Digit, c, 0, phase});
            if (phase == kInt) {
                ++sec.intDigits;
            } else if (phase == kFrac) {
                ++sec.fracDigits;
            } else {
                ++sec.expDigits;
                if (c == u'0') ++sec.expZeros;
            }
        } else if (c == u'.' && phase == kInt) {
            sec.tokens.push_back({Kind::Point, 0, 0, phase});
            sec.point = true;
            phase = kFrac;
        } else if (c == u',' && phase == kInt) {
            sec.tokens.push_back({Kind::Comma, 0, 0, phase});
        } else if (c == u'%') {
            sec.tokens.push_back({Kind::Percent});
            ++sec.percents;
        } else if ((c == u'E' || c == u'e') && phase != kExp && i + 1 < s.size() &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-') && sec.intDigits + sec.fracDigits > 0) {
            // "E" counts as an exponent only with a sign right after it and a digit placeholder
            // before it; otherwise it is literal text. The sign is stored in the token and skipped
            // below.
            sec.tokens.push_back({Kind::Exponent, c, s[i + 1], phase});
            sec.exponent = true;
            phase = kExp;
            ++i;
        } else {
            literal(&c, 1);
        }
    }
    // For "#,##0" three placeholders pass before the "0", so minInt is 4 - 3 = 1. Any "#" to the
    // right of the first "0" counts as always shown too.
    int seen = 0;
    for (const Token& t : sec.tokens) {
        if (t.kind != Kind::Digit || t.phase != kInt) continue;
        if (t.ch == u'0') {
            sec.minInt = sec.intDigits - seen;
            break;
        }
        seen += static_cast<int>(t.count);
    }
    // Commas before a later integer placeholder group digits; the rest scale.
    bool digitAfter = false;
    // Read from the right, a comma knows whether an integer placeholder follows it. "#,##0"
    // groups, while "0,," has scale 2 and shows 1234567 as 1.
    for (auto it = sec.tokens.rbegin(); it != sec.tokens.rend(); ++it) {
        if (it->kind == Kind::Digit && it->phase == kInt) digitAfter = true;
        if (it->kind == Kind::Point) digitAfter = false;
        if (it->kind == Kind::Comma) {
            if (digitAfter)
                sec.grouping = true;
            else
                ++sec.scale;
        }
    }
    return sec;
}

// Rounds the digit string to `keep` leading digits, halves away from zero. A
// carry lengthens the string by one digit.
std::string roundDigits(const std::string& d, long keep) {
    // A negative count means that even the first digit lies below the rounding place, so nothing
    // is left.
    if (keep < 0) return "";
    if (static_cast<std::size_t>(keep) >= d.size())
        return d + std::string(static_cast<std::size_t>(keep) - d.size(), '0');
    std::string r = d.substr(0, static_cast<std::size_t>(keep));
    if (d[static_cast<std::size_t>(keep)] >= '5') {
        // Trailing nines turn to zeros until a digit can take the carry: "996" kept to 2 becomes
        // "100".
        std::size_t i = r.size();
        while (i > 0 && r[i - 1] == '9') r[--i] = '0';
        if (i == 0)
            r.insert(r.begin(), '1');
        else
            ++r[i - 1];
    }
    return r;
}

// The digits a section shows for x ≥ 0: integer and fraction digits (or the
// mantissa's, with an exponent), the exponent, and whether any is not zero.
struct Digits {
    std::string intPart, fracPart;
    int expValue = 0;
    bool nonZero = false;
};

// Rounding works on the decimal digits, where d[0] has the place value 10^e10. Scaling comes
// first, so the rounding applies to the number as shown.
Digits digitsOf(double x, const Section& sec) {
    for (int i = 0; i < sec.percents; ++i) x *= 100;
    for (int i = 0; i < sec.scale; ++i) x /= 1000;
    // A value that is not finite, perhaps only after the percent scaling, is shown as zero.
    if (!std::isfinite(x)) x = 0;
    Digits v;
    if (x != 0) {
        std::string d;
        int e10 = 0;
        significantDigits(x, d, e10);
        if (sec.exponent) {
            const int k = sec.intDigits;
            std::string r = roundDigits(d, k + sec.fracDigits);
            // A carry made one digit too many. 9.996 in "0.00E+00" rounds to "1000"; dropping the
            // last zero and raising the exponent gives 1.00E+01.
            if (r.size() > static_cast<std::size_t>(k + sec.fracDigits)) {
                r.pop_back();
                ++e10;
            }
            // The mantissa has k integer digits, so the exponent shrinks by k - 1: 12345 in
            // "0.00E+00" has e10 = 4 and shows 1.23E+04.
            v.expValue = e10 - (k - 1);
            v.intPart = r.substr(0, static_cast<std::size_t>(k));
            v.fracPart = r.substr(static_cast<std::size_t>(k));
        } else {
            // N = x * 10^frac as a digit string.
            const long keep = static_cast<long>(e10) + 1 + sec.fracDigits;
            std::string n;
            if (keep >= 0) n = roundDigits(d, keep);
            if (n.empty() && keep == 0 && d[0] >= '5') n = "1";
            const std::size_t f = static_cast<std::size_t>(sec.fracDigits);
            // Small values need zeros up to the fraction width: 0.006 with two fraction digits
            // gives "1", which becomes "01".
            if (n.size() < f) n.insert(0, f - n.size(), '0');
            v.intPart = n.substr(0, n.size() - f);
            v.fracPart = n.substr(n.size() - f);
            // Leading zeros go, so a value below 1 has an empty integer part; only minInt brings
            // them back. 0.5 shows as ".50" in "#.00" and as "0.50" in "0.00".
            const auto nz = v.intPart.find_first_not_of('0');
            v.intPart = nz == std::string::npos ? "" : v.intPart.substr(nz);
        }
        // Judged after rounding, because the minus sign depends on what is shown.
        v.nonZero = v.intPart.find_first_not_of('0') != std::string::npos ||
                    v.fracPart.find_first_not_of('0') != std::string::npos;
    } else {
        v.fracPart.assign(static_cast<std::size_t>(sec.fracDigits), '0');
        if (sec.exponent) v.intPart.assign(static_cast<std::size_t>(sec.intDigits), '0');
    }
    if (!sec.exponent && v.intPart.size() < static_cast<std::size_t>(sec.minInt))
        v.intPart.insert(0, static_cast<std::size_t>(sec.minInt) - v.intPart.size(), '0');
    return v;
}

// A section's tokens written out over the digits, left to right. A run of
// placeholders is written as one piece: a pattern may hold millions of them.
class Writer {
  public:
    Writer(const Section& sec, const Digits& v)
        : sec_(sec),
          v_(v),
          anyDigits_(sec.intDigits + sec.fracDigits + sec.expDigits > 0),
          // Integer digits are right-aligned on their placeholders; surplus ones go to the first.
          surplus_(static_cast<long>(v.intPart.size()) - sec.intDigits),
          expText_(std::to_string(v.expValue < 0 ? -v.expValue : v.expValue)),
          intDone_(sec.intDigits > 0 || !anyDigits_),
          // Found once: a "#" shows its digit only when a non-zero one follows.
          fracShown_(v.fracPart.find_last_not_of('0') + 1) {
        if (expText_.size() < static_cast<std::size_t>(sec.expZeros))
            expText_.insert(0, static_cast<std::size_t>(sec.expZeros) - expText_.size(), '0');
        expSurplus_ = static_cast<long>(expText_.size()) - sec.expDigits;
        out_.reserve(sec.literals.size() + v.intPart.size() + v.intPart.size() / 3 +
                     v.fracPart.size() + expText_.size() + sec.tokens.size() + 2);
    }

    // Good for one call, as the text is moved out and the counters have run on. The sign goes
    // before everything, leading literals included, and -0.004 in "0.00" shows "0.00" without it.
    Text write(bool minus) {
        // A section without placeholders shows its literal text alone.
        if (minus && v_.nonZero && anyDigits_) out_ += u'-';
        for (const Token& t : sec_.tokens) token(t);
        return std::move(out_);
    }

  private:
    void token(const Token& t) {
        switch (t.kind) {
            case Kind::Literal: out_.append(sec_.literals, t.from, t.count); break;
            case Kind::Percent: out_ += u'%'; break;
            case Kind::Comma: break;
            case Kind::Point:
                allInt();
                out_ += u'.';
                break;
            case Kind::Digit: digits(t); break;
            case Kind::Exponent:
                allInt();
                out_ += t.ch;
                if (v_.expValue < 0)
                    out_ += u'-';
                else if (t.sign == u'+')
                    out_ += u'+';
                break;
        }
    }

    // The digits under a run of placeholders; the first integer or exponent
    // placeholder also shows the surplus digits on its left.
    void digits(const Token& t) {
        const long n = static_cast<long>(t.count);
        if (t.phase == kInt) {
            const long at = surplus_ + intSeen_;
            emitInt(intSeen_ == 0 ? 0 : at, at + n);
            intSeen_ += n;
        } else if (t.phase == kFrac) {
            allInt();
            const std::size_t from = fracSeen_, to = fracSeen_ + t.count;
            append(v_.fracPart, from, t.ch == u'0' ? to : std::clamp(fracShown_, from, to));
            fracSeen_ = to;
        } else {
            const long at = expSurplus_ + expSeen_;
            append(expText_, static_cast<std::size_t>(std::max(expSeen_ == 0 ? 0L : at, 0L)),
                   static_cast<std::size_t>(std::max(at + n, 0L)));
            expSeen_ += n;
        }
    }

    // The integer digits, when no integer placeholder has shown them.
    void allInt() {
        // Matters for patterns such as ".00", where 12.5 must still show its 12 before the point.
        if (intDone_) return;
        emitInt(0, static_cast<long>(v_.intPart.size()));
        intDone_ = true;
    }

    // intPart[from, to) with group separators, a group at a time.
    void emitInt(long from, long to) {
        const long size = static_cast<long>(v_.intPart.size());
        for (from = std::max(from, 0L); from < to;) {
            // The separator after the digit with a multiple of 3 digits on its right.
            const long comma = from + (size - 1 - from) % 3;
            if (!sec_.grouping || comma >= to || comma == size - 1) {
                append(v_.intPart, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
                return;
            }
            append(v_.intPart, static_cast<std::size_t>(from), static_cast<std::size_t>(comma + 1));
            out_ += u',';
            from = comma + 1;
        }
    }

    // digits[from, to) widened; in blocks of a fixed size, which the compiler
    // widens a vector at a time.
    void append(const std::string& digits, std::size_t from, std::size_t to) {
        if (to <= from) return;
        const std::size_t at = out_.size(), n = to - from;
        out_.resize(at + n);
        const char* in = digits.data() + from;
        char16_t* out = out_.data() + at;
        constexpr std::size_t kBlock = 16;
        std::size_t i = 0;
        for (; i + kBlock <= n; i += kBlock) {
            unsigned char narrow[kBlock];
            char16_t wide[kBlock];
            std::memcpy(narrow, in + i, kBlock);
            for (std::size_t k = 0; k < kBlock; ++k) wide[k] = narrow[k];
            std::memcpy(out + i, wide, sizeof wide);
        }
        for (; i < n; ++i) out[i] = static_cast<unsigned char>(in[i]);
    }

    const Section& sec_;
    const Digits& v_;
    const bool anyDigits_;
    const long surplus_;
    std::string expText_;
    long expSurplus_ = 0;
    bool intDone_;
    const std::size_t fracShown_;
    long intSeen_ = 0, expSeen_ = 0;
    std::size_t fracSeen_ = 0;
    Text out_;
};

// Formats x ≥ 0 with one section; `minus` asks for a leading "-" when the shown
// value is not zero.
Text render(double x, const Section& sec, bool minus) {
    const Digits v = digitsOf(x, sec);
    return Writer(sec, v).write(minus);
}

}  // namespace

// Shared as const once built. The pattern is the key that tells whether a kept plan still fits,
// and the section texts remain for the test for empty ones.
struct FormatPlan {
    Text pattern;
    std::vector<Text> sections;
    std::vector<Section> parsed;  // one for each section
};

namespace {

std::shared_ptr<const FormatPlan> makePlan(const Text& pattern) {
    auto plan = std::make_shared<FormatPlan>();
    plan->pattern = pattern;
    plan->sections = splitSections(pattern);
    for (const Text& section : plan->sections) plan->parsed.push_back(parse(section));
    return plan;
}

}  // namespace

Text formatPattern(double value, const Text& pattern, std::shared_ptr<const FormatPlan>* kept) {
    std::shared_ptr<const FormatPlan> local;
    std::shared_ptr<const FormatPlan>& plan = kept ? *kept : local;
    // Compared as bytes: a pattern of millions of characters is compared on every call.
    const bool same =
        plan && plan->pattern.size() == pattern.size() &&
        std::memcmp(plan->pattern.data(), pattern.data(), pattern.size() * sizeof(char16_t)) == 0;
    if (!same) plan = makePlan(pattern);
    const std::vector<Text>& sections = plan->sections;
    const bool negative = value < 0;
    const double x = std::fabs(value);
    std::size_t pick = 0;
    bool minus = negative;
    if (sections.size() >= 2 && negative && !sections[1].empty()) {
        pick = 1;
        minus = false;
    } else if (sections.size() >= 3 && value == 0 && !sections[2].empty()) {
        pick = 2;
    }
    if (sections[pick].empty()) return plainForm(value);
    return render(x, plan->parsed[pick], minus);
}

}  // namespace nk
