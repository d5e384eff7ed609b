#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "eval/eval.h"
#include "eval/model.h"
#include "eval/numbers.h"
#include "eval/preprocess.h"

namespace nk {

namespace {

struct SignRow {
    const char16_t* symbol;
    std::int16_t priority;  // 1 to 5, a larger number binds tighter
    SignCode code;
};

// Each row lands at the index of its code, whatever its place here.
constexpr SignRow kSignRows[] = {
    {u"^", 5, SignCode::Power},         {u"*", 4, SignCode::Multiply},
    {u"/", 4, SignCode::Divide},        {u"%", 4, SignCode::Remainder},
    {u"+", 3, SignCode::Add},           {u"-", 3, SignCode::Subtract},
    {u"==", 1, SignCode::Equal},        {u"<=", 1, SignCode::LessEqual},
    {u"=<", 1, SignCode::EqualLess},    {u">=", 1, SignCode::GreaterEqual},
    {u"=>", 1, SignCode::EqualGreater}, {u"!=", 1, SignCode::NotEqual},
    {u"<>", 1, SignCode::LessGreater},  {u"><", 1, SignCode::GreaterLess},
    {u"<", 2, SignCode::Less},          {u">", 2, SignCode::Greater},
};

// Beyond these exponents 10^n is infinity or 0 either way.
constexpr double kPowerOfTenRange = 400;

constexpr bool everyCodeOnce() {
    bool seen[kSignCount] = {};
    for (const SignRow& r : kSignRows) {
        const int c = static_cast<int>(r.code);
        if (c < 0 || c >= kSignCount || seen[c]) return false;
        seen[c] = true;
    }
    return std::size(kSignRows) == kSignCount;
}
static_assert(everyCodeOnce(), "one row per operator code");

}  // namespace

void SetSignTable(Engine& e) {
    static_assert(std::tuple_size_v<decltype(e.SignTable)> == kSignCount);
    for (const SignRow& r : kSignRows) {
        const auto code = static_cast<std::int16_t>(r.code);
        e.SignTable[static_cast<std::size_t>(code)] = {r.symbol, r.priority, code};
    }
}

namespace ev {

namespace {

constexpr int kRows = kSignCount;
// The priorities, loosest first.
constexpr int kLoosestLevel = 1, kTightestLevel = 5;

struct CalItem {
    double Value = 0;
    std::int16_t Code = -1;
};

// How far one row's search for its operator got. The operands of one level are
// taken off the front one after another, so a later search can resume where an
// earlier one stopped instead of walking the same groups again.
struct RowWalk {
    Pos start = 0;
    Pos pos = -1;       // first occurrence at or after start, -1 when none
    bool done = false;  // pos is known to lie outside parentheses (or there is none)
    bool valid = false;
};

struct LevelMemo {
    Pos e = -1;
    std::uint64_t err = 0;
    bool valid = false;
    RowWalk rows[kRows];
};

bool overLimit(Engine& en, const Engine::Nest& nest) {
    if (!nest.tooDeep(en.evalDepthLimit())) return false;
    en.strNkaloErr(10, u"");
    return true;
}

// The view's text with every parenthesised group cut out, kept for the other rows
// that look at the same view. Only a cut made while no error is pending is kept:
// with an error pending the cut is made again each time, raising what it raises.
struct Groupless {
    bool made = false;
    bool groups = false;
    Text copy;
};

[[gnu::noinline]] int intGetHowManySign(Engine& en, const View& v, int row, const AsciiSet& chars,
                                        Groupless* cache = nullptr) {
    const Text& sym = en.SignTable[static_cast<std::size_t>(row)].Symbol;
    if (sym.empty()) {
        en.strNkaloErr(18, u"");
        return 0;
    }
    const Buf& b = *v.buf;
    if (!chars.mayHold(sym) || b.findSign(en, row, v.b, v.e) < 0) return 0;
    // Occurrences are counted in the text with every parenthesised group cut out,
    // so the characters on both sides of a group meet.
    const bool reuse = cache && cache->made && !en.errorPending();
    Groupless local;
    Groupless& g = reuse ? *cache : local;
    if (!reuse) {
        g.groups = b.nextOpen(v.b) < v.e;
        if (g.groups) {
            Pos i = v.b;
            while (i < v.e) {
                const Pos o = std::min(b.nextOpen(i), v.e);
                g.copy.append(b.text(), static_cast<std::size_t>(i),
                              static_cast<std::size_t>(o - i));
                if (o >= v.e) break;
                const Pos m = matchParen(en, b, o, v.e);
                if (m < 0 || en.errorPending()) return 0;
                i = m + 1;
            }
        }
        if (cache && !en.errorPending()) {
            cache->made = true;
            cache->groups = g.groups;
            cache->copy = std::move(g.copy);
            return intGetHowManySign(en, v, row, chars, cache);
        }
    }
    const TextView rest = g.groups ? TextView(g.copy) : v.text();
    int count = 0;
    for (std::size_t p = rest.find(sym); p != TextView::npos; p = rest.find(sym, p + 1)) ++count;
    return count;
}

// The ASCII characters of each row's symbol, by code: the engine's table is
// filled from these rows and from nothing else.
constexpr std::array<AsciiSet, kSignCount> kSymbolChars = [] {
    std::array<AsciiSet, kSignCount> sets{};
    for (const SignRow& r : kSignRows)
        for (const char16_t c : std::u16string_view(r.symbol))
            sets[static_cast<std::size_t>(r.code)].add(c);
    return sets;
}();

// The rows whose count may not be 0, as bits: a row whose symbol has an ASCII
// character the view lacks counts 0 and raises nothing, and most views (operands
// above all) lack most symbols, while a count is no small call. Before the table
// is filled its symbols are empty, and every row is counted (and raises).
std::uint32_t candidateRows(const Engine& en, const AsciiSet& chars) {
    if (en.SignTable[0].Symbol.empty()) return (std::uint32_t{1} << kRows) - 1;
    std::uint32_t rows = 0;
    for (int row = 0; row < kRows; ++row) {
        if (chars.holdsAll(kSymbolChars[static_cast<std::size_t>(row)]))
            rows |= std::uint32_t{1} << row;
    }
    return rows;
}

// The rows of one priority level, as bits. The filled table holds kSignRows, so
// its levels are known; before it is filled every row has level 0.
constexpr std::array<std::uint32_t, kTightestLevel + 1> kLevelRows = [] {
    std::array<std::uint32_t, kTightestLevel + 1> masks{};
    for (const SignRow& r : kSignRows)
        masks[static_cast<std::size_t>(r.priority)] |= std::uint32_t{1} << static_cast<int>(r.code);
    return masks;
}();

std::uint32_t rowsAtLevel(const Engine& en, int level) {
    if (en.SignTable[0].Symbol.empty()) return level == 0 ? (std::uint32_t{1} << kRows) - 1 : 0;
    return level >= 0 && level <= kTightestLevel ? kLevelRows[static_cast<std::size_t>(level)] : 0;
}

[[gnu::noinline]] int intGetHowManyLevelSign(Engine& en, const View& v, int level,
                                             const AsciiSet& chars, Groupless* cache,
                                             std::uint32_t rows) {
    int sum = 0;
    for (rows &= rowsAtLevel(en, level); rows != 0; rows &= rows - 1)  // lowest bit first
        sum += intGetHowManySign(en, v, std::countr_zero(rows), chars, cache);
    return sum;
}

// The loosest level that has operators, and their count; a count of -1 when the
// view's characters lack every symbol. Kept apart so that the cut text lives only
// while the levels are counted, not in the frames that nested evaluation passes through.
[[gnu::noinline]] std::pair<int, int> firstLevelWithSigns(Engine& en, const View& v) {
    const AsciiSet chars = charsOf(v);
    const std::uint32_t rows = candidateRows(en, chars);
    if (rows == 0) return {0, -1};
    Groupless cache;
    for (int level = kLoosestLevel; level <= kTightestLevel; ++level) {
        const int count = intGetHowManyLevelSign(en, v, level, chars, &cache, rows);
        if (count > 0) return {level, count};
    }
    return {0, 0};
}

[[gnu::noinline]] bool anySign(Engine& en, const View& v) {
    const AsciiSet chars = charsOf(v);
    std::uint32_t rows = candidateRows(en, chars);
    if (rows == 0) return false;
    Groupless cache;
    for (; rows != 0; rows &= rows - 1)
        if (intGetHowManySign(en, v, std::countr_zero(rows), chars, &cache) > 0) return true;
    return false;
}

// Advances one row's search until its occurrence outside parentheses is known or
// it cannot beat the occurrence already chosen.
[[gnu::noinline]] void walkRow(Engine& en, const View& v, int row, RowWalk& w, Pos chosenPos) {
    const Buf& b = *v.buf;
    if (!w.valid || (w.pos >= 0 && w.pos < v.b)) {
        w = {v.b, b.findSign(en, row, v.b, v.e), false, true};
    } else if (!w.done) {
        w.start = std::max(w.start, v.b);
    }
    while (!w.done) {
        if (w.pos < 0) {
            w.done = true;
            break;
        }
        if (chosenPos >= 0 && w.pos >= chosenPos) break;
        const Pos o = b.nextOpen(w.start);
        if (o >= w.pos) {
            w.done = true;
            break;
        }
        const Pos m = matchParen(en, b, o, v.e);
        if (m < 0) {  // a group that cannot be closed hides every later occurrence
            w.pos = -1;
            w.done = true;
            break;
        }
        w.start = m;
        if (w.pos < m) w.pos = b.findSign(en, row, m, v.e);
    }
}

// An operand without operators: the number it starts with.
[[gnu::noinline]] CalItem numberItem(Engine& en, View& v) {
    CalItem item;
    const TextView t = v.text();
    const std::size_t dot = t.find(u'.');
    const std::size_t point = (dot == TextView::npos ? t.size() : dot) + 1;
    if (point > 300) {
        en.strNkaloErr(29, Text(t));
        return item;
    }
    item.Value = leadingValue(t);
    v.e = v.b;
    return item;
}

// noSigns: the view is known to hold no operator (its characters lack every symbol).
CalItem calUsrDibidItem(Engine& en, View& v, int level, LevelMemo* memo, bool noSigns = false) {
    CalItem item;
    if (v.size() > kMaxItemLength) {
        en.strNkaloErr(29, u"");
        v.e = v.b;
        return item;
    }
    const Buf& b = *v.buf;
    trim(v);
    bool stripped = false;
    while (!v.empty() && b.at(v.b) == u'(') {
        const Pos m = matchParen(en, b, v.b, v.e);
        if (m >= 0 && m != v.e - 1) break;
        stripped = true;
        if (m < 0) {  // nothing extracted: the text becomes the (empty) inside
            v.e = v.b;
            break;
        }
        ++v.b;
        v.e = m;
    }

    const std::uint32_t levelRows = rowsAtLevel(en, level);
    if (memo && (!memo->valid || stripped || memo->e != v.e || memo->err != en.errorsRaised())) {
        for (std::uint32_t r = levelRows; r != 0; r &= r - 1) memo->rows[std::countr_zero(r)] = {};
        memo->valid = true;
        memo->e = v.e;
    }
    int chosenRow = -1;
    Pos chosenPos = -1;
    const std::uint64_t errBefore = en.errorsRaised();
    for (std::uint32_t r = levelRows; r != 0; r &= r - 1) {  // the rows in order
        const int row = std::countr_zero(r);
        RowWalk scratch;
        RowWalk& w = memo ? memo->rows[row] : scratch;
        walkRow(en, v, row, w, chosenPos);
        if (w.done && w.pos >= 0 && (chosenPos < 0 || w.pos < chosenPos)) {
            chosenRow = row;
            chosenPos = w.pos;
        }
    }
    if (memo) {
        if (en.errorsRaised() != errBefore) memo->valid = false;
        memo->err = en.errorsRaised();
    }

    if (chosenRow < 0) {
        if (!noSigns && anySign(en, v)) {
            item.Value = signLevel(en, v);
            v.e = v.b;
            return item;
        }
        return numberItem(en, v);
    }
    View operand{&b, v.b, chosenPos};
    trim(operand);
    item.Value = signLevel(en, operand);
    item.Code = en.SignTable[static_cast<std::size_t>(chosenRow)].Code;
    v.b = chosenPos +
          static_cast<Pos>(en.SignTable[static_cast<std::size_t>(chosenRow)].Symbol.size());
    return item;
}

// The operands of one level in order, then the operations strictly from the left.
[[gnu::noinline]] double combineLevel(Engine& en, View v, int level, int count) {
    // On the heap, in one block: nested groups pass through this frame at every level.
    struct Scratch {
        LevelMemo memo;
        std::array<CalItem, 8> few;  // most levels have only a few operands
        std::vector<CalItem> many;
    };
    const auto scratch = std::make_unique<Scratch>();
    CalItem* items = scratch->few.data();
    if (static_cast<std::size_t>(count) + 1 > scratch->few.size()) {
        scratch->many.resize(static_cast<std::size_t>(count) + 1);
        items = scratch->many.data();
    }
    LevelMemo* const memo = &scratch->memo;
    for (int i = 0; i < count; ++i) items[i] = calUsrDibidItem(en, v, level, memo);
    items[count].Value = evalMain(en, v);
    double acc = items[0].Value;
    for (int i = 1; i <= count; ++i) {
        acc = caldblKeisan(en, acc, items[i].Value, items[i - 1].Code);
        if (en.errorPending()) return 0;
    }
    return acc;
}

}  // namespace

double signLevel(Engine& en, View v) {
    Engine::Nest nest(en);
    if (overLimit(en, nest)) return 0;
    const auto [level, count] = firstLevelWithSigns(en, v);
    if (count > 0) return combineLevel(en, v, level, count);
    return calUsrDibidItem(en, v, 0, nullptr, count < 0).Value;
}

namespace {
// Kept apart, as are the other helpers marked so below, because a frame that
// nested evaluation passes through pays for the locals of everything inlined into it.
[[gnu::noinline]] std::unique_ptr<Buf> withProducts(Engine& en, const View& w) {
    Text t = implicitMul(w.text());
    if (tooLongToEvaluate(en, t.size())) t.clear();
    return std::make_unique<Buf>(std::move(t), true);
}
}  // namespace

double afterConstants(Engine& en, View v) {
    // On the heap: a Buf in this frame would widen every level of nesting.
    std::unique_ptr<Buf> held = expandCalls(en, v);
    View w = held ? whole(*held) : v;
    if (w.buf->pairs(w.b, w.e) > 0) {
        held = withProducts(en, w);
        w = whole(*held);
    }
    if (w.buf->bad(w.b, w.e) > 0) en.strNkaloErr(38, u"");
    return signLevel(en, w);
}

namespace {
// Kept apart so that its buffer does not widen every frame of a deep evaluation.
[[gnu::noinline]] double prepareAndEvaluate(Engine& en, TextView raw) {
    const Buf p(prepareText(raw), true);
    return afterConstants(en, whole(p));
}
}  // namespace

double evalMain(Engine& en, View v) {
    Engine::Nest nest(en);
    if (overLimit(en, nest)) return 0;
    const Buf& b = *v.buf;
    if (!b.balanced(v.b, v.e)) en.strNkaloErr(12, u"");
    // A part of a prepared text needs none of the earlier steps but trimming;
    // nor does a text made only of characters those steps leave alone.
    if (!b.prepared() && b.bad(v.b, v.e) > 0) return prepareAndEvaluate(en, v.text());
    trim(v);
    return afterConstants(en, v);
}

}  // namespace ev

// Running out of memory is the run's to answer (Engine::evaluate for the graph's points).
double dblCalMain(Engine& e, const Text& text) { return ev::dblCalMainNested(e, text); }

bool ev::tooLongToEvaluate(Engine& en, std::size_t length) {
    if (length <= en.limits().expressionLength) return false;
    en.strNkaloErr(10, u"");  // as memory running out would end it
    return true;
}

double ev::dblCalMainNested(Engine& e, const Text& text) {
    Engine::Nest nest(e);
    if (ev::overLimit(e, nest)) return 0;
    if (ev::tooLongToEvaluate(e, text.size())) return 0;
    chkKakkoSuu(e, text, u')');
    return ev::prepareAndEvaluate(e, text);
}

double calDbdCaluKakko(Engine& e, const Text& text) {
    if (ev::tooLongToEvaluate(e, text.size())) return 0;
    const ev::Buf b(text, false);
    return ev::signLevel(e, ev::whole(b));
}

double caldblKeisan(Engine& e, double a, double b, int code) {
    auto failed = [&e] {
        e.strNkaloErr(10, u"");
        return 0.0;
    };
    auto checked = [&](double r) { return std::isfinite(r) ? r : failed(); };
    auto truth = [&e](bool t) { return static_cast<double>(t ? e.nkalo.True : e.nkalo.False); };
    if (code < 0 || code >= kSignCount) return 0;
    switch (static_cast<SignCode>(code)) {
        case SignCode::Power:
            // Whole powers of ten are the doubles their number texts read, which
            // not every C library's pow gives.
            if (a == 10 && b == std::trunc(b) && std::fabs(b) <= kPowerOfTenRange)
                return checked(powerOfTen(static_cast<int>(b)));
            return checked(std::pow(a, b));
        case SignCode::Multiply: return checked(a * b);
        case SignCode::Divide:
            if (b == 0) e.strNkaloErr(19, u"");
            if (e.errorPending()) return 0;
            return checked(a / b);
        case SignCode::Remainder: {
            const auto x = round32(a), y = round32(b);
            if (!x || !y || *y == 0) return failed();
            if (*x == std::numeric_limits<std::int32_t>::min() && *y == -1) return failed();
            return *x % *y;
        }
        case SignCode::Add: return checked(a + b);
        case SignCode::Subtract: return checked(a - b);
        case SignCode::Equal: return truth(a == b);
        case SignCode::LessEqual:
        case SignCode::EqualLess: return truth(a <= b);
        case SignCode::GreaterEqual:
        case SignCode::EqualGreater: return truth(a >= b);
        case SignCode::NotEqual:
        case SignCode::LessGreater:
        case SignCode::GreaterLess: return truth(a != b);
        case SignCode::Less: return truth(a < b);
        case SignCode::Greater: return truth(a > b);
    }
    return 0;
}

}  // namespace nk
