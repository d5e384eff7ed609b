#include "eval/model.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <span>
#include <tuple>

#include "eval/functions.h"
#include "eval/preprocess.h"
#include "interp/brackets.h"

namespace nk::ev {

namespace {

// Searches over ranges this short read the text itself; longer ones use the lists.
constexpr Pos kDirectSearch = 64;

// Each name followed by "(": how a call is written.
struct CallPattern {
    char16_t text[12] = {};
    std::size_t size = 0;
    constexpr operator TextView() const { return TextView(text, size); }
};
constexpr auto makeCallPatterns() {
    std::array<CallPattern, kFunctionCount> out{};
    for (int k = 0; k < kFunctionCount; ++k) {
        const TextView name = kFunctions[k].name;
        for (std::size_t i = 0; i < name.size(); ++i) out[k].text[i] = name[i];
        out[k].text[name.size()] = u'(';
        out[k].size = name.size() + 1;
    }
    return out;
}
constexpr auto kCallPatterns = makeCallPatterns();

// The occurrences that each(found) reports as found(row, position), position
// order kept within a row, as one list per row. They are taken once and then
// placed by row, as looking at the text costs more than placing.
template <typename Each>
void listsByRow(std::size_t rows, Each each, std::vector<Pos>& starts, std::vector<Pos>& list) {
    std::vector<std::pair<int, Pos>> found;
    each([&](int k, Pos i) { found.emplace_back(k, i); });
    starts.assign(rows + 1, 0);
    for (const auto& f : found) ++starts[static_cast<std::size_t>(f.first) + 1];
    for (std::size_t k = 0; k < rows; ++k) starts[k + 1] += starts[k];
    list.resize(found.size());
    std::vector<Pos> fill(starts.begin(), starts.end() - 1);
    for (const auto& [k, i] : found)
        list[static_cast<std::size_t>(fill[static_cast<std::size_t>(k)]++)] = i;
}

Pos findDirect(const Text& s, TextView pat, Pos from, Pos e) {
    const Pos len = static_cast<Pos>(pat.size());
    if (len == 0 || from + len > e) return -1;
    const TextView range =
        TextView(s).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(e - from));
    const std::size_t p = len == 1 ? range.find(pat[0]) : range.find(pat);
    return p == TextView::npos ? -1 : from + static_cast<Pos>(p);
}

}  // namespace

namespace {
// What the table pass asks of each ASCII character, one bit each.
enum : std::uint8_t { kOpen = 1, kClose = 2, kPermitted = 4, kNumberEnd = 8 };
constexpr std::array<std::uint8_t, 128> kCharClass = [] {
    std::array<std::uint8_t, 128> t{};
    for (char16_t c = 0; c < 128; ++c) {
        std::uint8_t k = 0;
        if (c == u'(') k |= kOpen;
        if (c == u')') k |= kClose;
        if (isPermitted(c)) k |= kPermitted;
        if (isDigit(c) || c == u'.') k |= kNumberEnd;
        t[c] = k;
    }
    return t;
}();
constexpr std::uint8_t charClass(char16_t c) { return c < 128 ? kCharClass[c] : 0; }
// isPair from the classes of its two characters.
constexpr bool pairOf(std::uint8_t a, std::uint8_t b) {
    return ((b & kOpen) && (a & kNumberEnd)) || ((a & kClose) && (b & (kNumberEnd | kOpen)));
}
static_assert([] {
    for (char16_t a = 0; a < 128; ++a)
        for (char16_t b = 0; b < 128; ++b)
            if (pairOf(charClass(a), charClass(b)) != isPair(a, b)) return false;
    for (char16_t c = 0; c < 128; ++c)
        if (((charClass(c) & kPermitted) != 0) != isPermitted(c)) return false;
    return true;
}());
}  // namespace

namespace {
// pairOf by the two classes, as one look-up: the table pass does it for every character.
constexpr std::array<std::uint8_t, 256> kPairOf = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned a = 0; a < 16; ++a)
        for (unsigned b = 0; b < 16; ++b)
            t[a << 4 | b] = pairOf(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
    return t;
}();
}  // namespace

Buf::Buf(Text text, bool prepared, const Buf* parent, Pos common)
    : s_(std::move(text)), prepared_(prepared), n_(static_cast<Pos>(s_.size())) {
    if (!parent) common = 0;
    assert(common == 0 || (common > 0 && common <= n_ && common <= parent->n_ &&
                           TextView(s_).substr(0, static_cast<std::size_t>(common)) ==
                               TextView(parent->s_).substr(0, static_cast<std::size_t>(common))));
    const std::size_t n = s_.size();
    t_.reset(new Pos[kTables * (n + 1)]);
    Pos* const match = table(kMatch);
    Pos* const depthPre = table(kDepth);
    Pos* const badPre = table(kBad);
    Pos* const pairPre = table(kPairs);
    Pos* const parens = table(kParens);
    // Only a "(" has a match; filling first leaves the loop one store less.
    std::fill_n(match, n + 1, Pos{-1});
    Pos depth = 0, bad = 0, pairs = 0;
    depthPre[0] = badPre[0] = pairPre[0] = 0;
    // The ASCII characters seen, one byte each: a store is cheaper than keeping
    // the bit set up to date in the loop.
    std::array<std::uint8_t, 129> seen{};
    const char16_t* const chars = s_.data();
    unsigned prev = 0;  // no character before the first
    // match links the open "(" into a stack until their ")" is met.
    Pos top = -1;
    const auto start = static_cast<std::size_t>(common);
    if (start > 0) {
        // The prefix counts over the shared text are the parent's.
        for (const Table t : {kDepth, kBad, kPairs})
            std::copy_n(parent->table(t), start + 1, table(t));
        depth = depthPre[start];
        bad = badPre[start];
        pairs = pairPre[start];
        prev = charClass(chars[start - 1]);
        for (std::size_t i = 0; i < start; ++i) seen[chars[i] < 128 ? chars[i] : 128] = 1;
        // Its opens keep a match inside it; the others are the stack at its end.
        const Pos* const opens = parent->table(kParens);
        for (Pos j = 0; j < parent->opens_ && opens[j] < common; ++j) {
            const Pos o = opens[j];
            parens[opens_++] = o;
            const Pos m = parent->match(o);
            if (m >= 0 && m < common) {
                match[o] = m;
            } else {
                match[o] = top;
                top = o;
            }
        }
        // Its closes, first first: both keep them from the back.
        const Pos* const closes = parent->table(kParens) + parent->n_;
        for (Pos j = 0; j < parent->closes_ && closes[-j] < common; ++j)
            parens[n_ - closes_++] = closes[-j];
    }
    for (std::size_t i = start; i < n; ++i) {
        const char16_t c = chars[i];
        const bool ascii = c < 128;
        seen[ascii ? c : 128] = 1;
        const unsigned k = ascii ? kCharClass[c] : 0;
        bad += (k & kPermitted) == 0;
        pairs += kPairOf[prev << 4 | k];
        badPre[i + 1] = bad;
        pairPre[i + 1] = pairs;
        prev = k;
        if (k & (kOpen | kClose)) [[unlikely]] {
            if (k & kOpen) {
                ++depth;
                parens[opens_++] = static_cast<Pos>(i);
                match[i] = top;
                top = static_cast<Pos>(i);
            } else {
                --depth;
                parens[n_ - closes_++] = static_cast<Pos>(i);
                if (top >= 0) {
                    const Pos below = match[top];
                    match[top] = static_cast<Pos>(i);
                    top = below;
                }
            }
        }
        depthPre[i + 1] = depth;
    }
    for (char16_t c = 0; c < 128; ++c)
        if (seen[c]) chars_.add(c);
    // Opens left on the stack have no match.
    while (top >= 0) {
        const Pos below = match[top];
        match[top] = -1;
        top = below;
    }
}

Pos sharedPrefix(TextView a, TextView b) {
    const std::size_t limit = std::min(a.size(), b.size());
    std::size_t k = 0;
    constexpr std::size_t kBlock = 1024;
    while (k + kBlock <= limit &&
           std::memcmp(a.data() + k, b.data() + k, kBlock * sizeof(char16_t)) == 0)
        k += kBlock;
    while (k < limit && a[k] == b[k]) ++k;
    return static_cast<Pos>(k);
}

Pos Buf::findIndexed(const std::vector<Pos>& starts, const std::vector<Pos>& list, std::size_t k,
                     Pos from, Pos e, Pos len) {
    const auto first = list.begin() + starts[k];
    const auto last = list.begin() + starts[k + 1];
    const auto it = std::lower_bound(first, last, from);
    if (it == last || *it + len > e) return -1;
    return *it;
}

Pos Buf::findSign(const Engine& en, int row, Pos from, Pos e) const {
    const Text& sym = en.SignTable[static_cast<std::size_t>(row)].Symbol;
    if (!chars_.mayHold(sym)) return -1;
    if (e - from <= kDirectSearch || sym.empty()) return findDirect(s_, sym, from, e);
    if (signStart_.empty()) buildSignLists(en);
    return findIndexed(signStart_, signPos_, static_cast<std::size_t>(row), from, e,
                       static_cast<Pos>(sym.size()));
}

// One pass over the text for all the rows: a character is compared only with the
// rows whose symbol begins with it, where a search per row would walk the text
// sixteen times.
void Buf::buildSignLists(const Engine& en) const {
    constexpr std::size_t kRowCount = std::tuple_size_v<decltype(en.SignTable)>;
    static_assert(kRowCount <= 32, "the rows of a first character are bits of 32");
    std::array<std::uint32_t, 128> rowsBeginningWith{};
    std::uint32_t beyondAscii = 0;  // rows whose symbol begins with a non-ASCII character
    for (std::size_t k = 0; k < kRowCount; ++k) {
        const Text& sym = en.SignTable[k].Symbol;
        if (sym.empty()) continue;
        (sym[0] < 128 ? rowsBeginningWith[sym[0]] : beyondAscii) |= std::uint32_t{1} << k;
    }
    const std::size_t n = s_.size();
    // Calls found(row, position) for every occurrence, by position and then row.
    auto eachOccurrence = [&](auto&& found) {
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t c = s_[i];
            for (std::uint32_t rows = c < 128 ? rowsBeginningWith[c] : beyondAscii; rows != 0;
                 rows &= rows - 1) {
                const int k = std::countr_zero(rows);
                const TextView sym = en.SignTable[static_cast<std::size_t>(k)].Symbol;
                if (sym.size() <= n - i && TextView(s_).substr(i, sym.size()) == sym)
                    found(k, static_cast<Pos>(i));
            }
        }
    };
    listsByRow(kRowCount, eachOccurrence, signStart_, signPos_);
}

namespace {
// The names by their last letter: a "(" is looked at only with the few names that
// end in the character before it (at most a handful of the 35).
struct NamesEndingIn {
    std::array<std::array<std::int8_t, kFunctionCount>, 128> names{};
    std::array<std::int8_t, 128> count{};
};
constexpr NamesEndingIn kNamesEndingIn = [] {
    NamesEndingIn t{};
    for (int k = 0; k < kFunctionCount; ++k) {
        const char16_t c = kFunctions[k].name.back();
        if (c < 128)
            t.names[c][static_cast<std::size_t>(t.count[c]++)] = static_cast<std::int8_t>(k);
    }
    return t;
}();
constexpr bool everyNameEndsInAscii() {
    for (const FunctionRow& f : kFunctions)
        if (f.name.back() >= 128) return false;
    return true;
}
static_assert(everyNameEndsInAscii(), "the names are found by their last letter");
}  // namespace

// Every call ends in "(": looking back from each one is far cheaper than a
// search of the whole text per name.
void Buf::buildCallLists() const {
    // Each call (row k, its first position) whose "(" is one of the text's opens.
    auto eachCall = [&](auto&& found) {
        for (const Pos o : std::span(table(kParens), static_cast<std::size_t>(opens_))) {
            if (o <= 0) continue;
            const char16_t c = s_[static_cast<std::size_t>(o - 1)];
            if (c >= 128) continue;
            for (int j = 0; j < kNamesEndingIn.count[c]; ++j) {
                const int k = kNamesEndingIn.names[c][static_cast<std::size_t>(j)];
                const TextView name = kFunctions[k].name;
                const Pos len = static_cast<Pos>(name.size());
                if (o >= len &&
                    TextView(s_).substr(static_cast<std::size_t>(o - len), name.size()) == name)
                    found(k, o - len);
            }
        }
    };
    listsByRow(kFunctionCount, eachCall, callStart_, callPos_);
}

Pos Buf::findCall(int idx, Pos from, Pos e) const {
    const TextView pat = kCallPatterns[static_cast<std::size_t>(idx)];
    if (!chars_.mayHold(pat)) return -1;
    if (e - from <= kDirectSearch) return findDirect(s_, pat, from, e);
    if (callStart_.empty()) buildCallLists();
    return findIndexed(callStart_, callPos_, static_cast<std::size_t>(idx), from, e,
                       static_cast<Pos>(pat.size()));
}

Pos Buf::findConstant(Pos from, Pos e) const {
    // π's text begins the degree mark's, and both end in ")".
    const TextView start = kPiText.substr(0, kPiText.size() - 1);
    const Pos shortest = static_cast<Pos>(kPiText.size());
    if (!chars_.mayHold(start) || e - from < shortest) return -1;
    if (e - from <= kDirectSearch) {
        const Pos p = findDirect(s_, start, from, e);
        return p >= 0 && p + shortest <= e ? p : -1;
    }
    // Nested calls ask of ever smaller parts of one text: a list of the places
    // keeps each answer short.
    if (!constantsListed_) {
        for (std::size_t p = findText(s_, start); p != TextView::npos;
             p = findText(s_, start, p + 1))
            constants_.push_back(static_cast<Pos>(p));
        constantsListed_ = true;
    }
    const auto it = std::lower_bound(constants_.begin(), constants_.end(), from);
    return it != constants_.end() && *it + shortest <= e ? *it : -1;
}

AsciiSet charsOf(const View& v) {
    if (v.size() > kDirectSearch) return v.buf->chars();
    AsciiSet set;
    for (Pos i = v.b; i < v.e; ++i) set.add(v.buf->at(i));
    return set;
}

void trim(View& v) {
    while (v.b < v.e && v.buf->at(v.b) == u' ') ++v.b;
    while (v.e > v.b && v.buf->at(v.e - 1) == u' ') --v.e;
}

namespace {

// The brackets of a Buf, found by its tables.
struct TableBrackets {
    const Buf& b;
    Pos open;
    Pos nextClose(Pos i) const { return b.nextClose(i); }
    Pos nextOpen(Pos i) const { return b.nextOpen(i); }
    Pos outerClose(Pos, Pos e) const {
        const Pos m = b.match(open);
        return m < 0 ? e : m;
    }
};

}  // namespace

Pos matchParen(Engine& en, const Buf& b, Pos p, Pos e) {
    return closingBracket(en, TableBrackets{b, p}, p + 1, e, Pos{-1});
}

}  // namespace nk::ev
