#pragma once
// The evaluator's model, internal to eval/. Operands are never copied: they are
// views into one text (`Buf`) whose parenthesis and character tables are built
// once, so a long expression costs linear time however it is cut up and re-entered.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "interp/engine.h"

namespace nk::ev {

using Pos = std::int32_t;

// Error 10 for a longer text; true when it was raised.
bool tooLongToEvaluate(Engine& en, std::size_t length);

// Which ASCII characters a text holds.
struct AsciiSet {
    std::uint64_t w[2] = {0, 0};
    constexpr void add(char16_t c) {
        if (c < 128) w[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    // True when every character of other is here too.
    constexpr bool holdsAll(const AsciiSet& other) const {
        return ((other.w[0] & ~w[0]) | (other.w[1] & ~w[1])) == 0;
    }
    // False when pat has an ASCII character the text lacks.
    bool mayHold(TextView pat) const {
        for (const char16_t c : pat)
            if (c < 128 && !(w[c >> 6] & (std::uint64_t{1} << (c & 63)))) return false;
        return true;
    }
};

// One expression text with its lookup tables.
class Buf {
  public:
    // prepared: the text has been width-folded, upper-cased and had its commas,
    // line breaks and constants replaced, so any part of it needs no more of that.
    // With a parent whose text begins with the same `common` characters, the
    // tables over those are taken from it rather than built again.
    Buf(Text text, bool prepared, const Buf* parent = nullptr, Pos common = 0);
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;
    // Views hold the address of their Buf: never move one that is viewed.
    Buf(Buf&&) = default;
    Buf& operator=(Buf&&) = default;

    const Text& text() const { return s_; }
    bool prepared() const { return prepared_; }
    Pos size() const { return n_; }
    char16_t at(Pos i) const { return s_[static_cast<std::size_t>(i)]; }

    // The ")" that closes the "(" at p when nothing but brackets counts, or -1.
    Pos match(Pos p) const { return entry(kMatch, p); }
    // First "(" / ")" at or after i, or size().
    Pos nextOpen(Pos i) const {
        const Pos* const first = table(kParens);
        const Pos* const it = std::lower_bound(first, first + opens_, i);
        return it == first + opens_ ? n_ : *it;
    }
    Pos nextClose(Pos i) const {
        // The closes lie at the end of the table, last first.
        const Pos* const first = table(kParens) + (n_ + 1 - closes_);
        const Pos* const it =
            std::partition_point(first, first + closes_, [i](Pos c) { return c >= i; });
        return it == first ? n_ : it[-1];
    }
    // As many "(" as ")" in [b, e).
    bool balanced(Pos b, Pos e) const { return entry(kDepth, e) == entry(kDepth, b); }
    // Characters that fail the character check.
    Pos bad(Pos b, Pos e) const { return entry(kBad, e) - entry(kBad, b); }
    // Places in [b, e) where an implied "*" belongs.
    Pos pairs(Pos b, Pos e) const {
        return e - b < 2 ? 0 : entry(kPairs, e) - entry(kPairs, b + 1);
    }
    const AsciiSet& chars() const { return chars_; }

    // First occurrence of operator row `row` lying wholly in [from, e), or -1.
    Pos findSign(const Engine& en, int row, Pos from, Pos e) const;
    // First "NAME(" of the function in row idx of kFunctions lying wholly in [from, e):
    // its first position, or -1.
    Pos findCall(int idx, Pos from, Pos e) const;
    // First place in [from, e) where π's or the degree mark's text (what the
    // constants become) lies wholly, or -1.
    Pos findConstant(Pos from, Pos e) const;

  private:
    // The tables, n + 1 entries each, one after another in t_. kMatch holds at i
    // the match of a "(" at i; the others hold at i their count over [0, i).
    enum Table : std::size_t {
        kMatch,
        kDepth,   // "(" less ")"
        kBad,     // characters that fail the character check
        kPairs,   // places after the first where an implied "*" belongs
        kParens,  // every "(" in order from the front, every ")" from the back
        kTables
    };
    Pos* table(Table t) const { return t_.get() + t * (static_cast<std::size_t>(n_) + 1); }
    Pos entry(Table t, Pos i) const { return table(t)[i]; }
    void buildSignLists(const Engine& en) const;
    void buildCallLists() const;
    static Pos findIndexed(const std::vector<Pos>& starts, const std::vector<Pos>& list,
                           std::size_t k, Pos from, Pos e, Pos len);

    Text s_;
    bool prepared_;
    Pos n_;
    std::unique_ptr<Pos[]> t_;
    // How many "(" and ")" the text has: their positions share one table, as
    // together they are at most its length.
    Pos opens_ = 0, closes_ = 0;
    AsciiSet chars_;
    // Occurrence lists, built on the first search over a long range.
    mutable std::vector<Pos> signStart_, signPos_, callStart_, callPos_;
    mutable std::vector<Pos> constants_;
    mutable bool constantsListed_ = false;
};

struct View {
    const Buf* buf;
    Pos b, e;
    Pos size() const { return e - b; }
    bool empty() const { return e <= b; }
    TextView text() const {
        return TextView(buf->text())
            .substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b));
    }
};

inline View whole(const Buf& b) { return {&b, 0, b.size()}; }
// How many characters a and b have in common at their start.
Pos sharedPrefix(TextView a, TextView b);
void trim(View& v);
// The characters of a short view, or of its whole text when it is long.
AsciiSet charsOf(const View& v);

// strGetData's search for the ")" closing the "(" at p, on a text whose rest is
// [p+1, e): its errors, its refusal while an error is pending and the END flag.
Pos matchParen(Engine& en, const Buf& b, Pos p, Pos e);

// dblCalMain below its outermost entry.
double dblCalMainNested(Engine& en, const Text& text);
// dblCalMain on a view.
double evalMain(Engine& en, View v);
// Steps after the constants: function calls, implied products, the check, the levels.
double afterConstants(Engine& en, View v);
double signLevel(Engine& en, View v);

// The calls of a prepared view replaced by their values; nothing when it has none.
std::unique_ptr<Buf> expandCalls(Engine& en, View v);
struct Turn;
// The call of function idx (a row of kFunctions) on the argument text arg.
double callFunction(Engine& en, int idx, View arg);
// Function idx on the argument's value x (and the turn of an angle, when it
// has one); argument is the text its errors name.
double applyFunction(Engine& en, int idx, double x, const Turn* turn, TextView argument);

}  // namespace nk::ev
