#include "base/shown_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nk {

namespace {

// Room kept for the mark: "…（" + up to 13 digits and commas + "文字省略）…".
constexpr std::size_t kMarkColumns = 24;

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Columns of the character at `i` (a surrogate pair counts as one character).
std::size_t columnsAt(TextView t, std::size_t i) {
    const char16_t c = t[i];
    if (isHigh(c) || isLow(c)) return 2;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6);
    return wide ? 2 : 1;
}

// Where the character after the one at `i` starts.
std::size_t nextAt(TextView t, std::size_t i) {
    return isHigh(t[i]) && i + 1 < t.size() ? i + 2 : i + 1;
}

// Counted in blocks of a fixed size, which the compiler counts a vector at a
// time: the middle of a long line may be millions of characters.
std::size_t characters(TextView t) {
    constexpr std::size_t kBlock = 16;
    std::size_t lows = 0, i = 0;
    for (; i + kBlock <= t.size(); i += kBlock) {
        unsigned block = 0;
        for (std::size_t k = 0; k < kBlock; ++k) block += isLow(t[i + k]) ? 1 : 0;
        lows += block;
    }
    for (; i < t.size(); ++i) lows += isLow(t[i]) ? 1 : 0;
    return t.size() - lows;
}

Text grouped(std::size_t n) {
    const std::string digits = std::to_string(n);
    Text out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

Text mark(std::size_t n, const char16_t* what, Rows rows) {
    const Text plain = u"…（" + grouped(n) + what + u"省略）…";
    if (rows == Rows::Own) return plain;
    // A row may break before and after it (U+200B, which shows nothing), so a
    // window that breaks a long run of letters anywhere breaks there instead.
    Text joined = u"\u200B";
    for (const char16_t c : plain) {
        if (joined.size() > 1) joined += u'\u2060';
        joined += c;
    }
    return joined + u'\u200B';
}

}  // namespace

Text shortenLine(TextView line, std::size_t columns, Rows rows) {
    std::size_t used = 0, i = 0;
    while (i < line.size() && used <= columns) {
        used += columnsAt(line, i);
        i = nextAt(line, i);
    }
    if (used <= columns) return Text(line);
    const std::size_t budget = columns > kMarkColumns + 2 ? columns - kMarkColumns : 2;
    // The start: whole characters while they fit half the room.
    std::size_t head = 0, headColumns = 0;
    while (head < line.size()) {
        const std::size_t w = columnsAt(line, head);
        if (headColumns + w > budget / 2) break;
        headColumns += w;
        head = nextAt(line, head);
    }
    // The end: the same from the other side with the rest of the room.
    std::size_t tail = line.size(), tailColumns = 0;
    while (tail > head) {
        const std::size_t at =
            tail >= 2 && isLow(line[tail - 1]) && isHigh(line[tail - 2]) ? tail - 2 : tail - 1;
        const std::size_t w = columnsAt(line, at);
        if (tailColumns + w > budget - budget / 2) break;
        tailColumns += w;
        tail = at;
    }
    const TextView left = line.substr(0, head), right = line.substr(tail);
    return Text(left) + mark(characters(line.substr(head, tail - head)), u"文字", rows) +
           Text(right);
}

Text shortenToScreen(TextView text, int shownLines, int shownColumns, Rows rows) {
    const auto lines = static_cast<std::size_t>(std::max(3, shownLines));
    const auto columns = static_cast<std::size_t>(std::max(40, shownColumns));
    // Where each line starts and ends; beyond the first lines only the count
    // and the last line matter.
    struct Span {
        std::size_t from, to;
    };
    std::vector<Span> first;
    Span last{0, 0};
    std::size_t count = 0, start = 0;
    for (std::size_t i = 0;; ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != CR && text[i] != LF) continue;
        last = {start, i};
        if (first.size() < lines) first.push_back(last);
        ++count;
        if (end) break;
        if (text[i] == CR && i + 1 < text.size() && text[i + 1] == LF) ++i;
        start = i + 1;
    }
    std::vector<Span> shown = first;
    if (count > lines) shown.resize(lines - 2);
    Text out;
    for (const Span& s : shown) {
        if (!out.empty() || &s != &shown.front()) out += CRLF;
        out += shortenLine(text.substr(s.from, s.to - s.from), columns, rows);
    }
    if (count > lines) {
        out += CRLF;
        out += mark(count - (lines - 1), u"行", rows);
        out += CRLF;
        out += shortenLine(text.substr(last.from, last.to - last.from), columns, rows);
    }
    return out;
}

Text shortenToArea(TextView text, int rows, int perRow,
                   const std::function<bool(const Text&)>& fits) {
    rows = std::max(1, rows);
    perRow = std::max(1, perRow);
    const auto shown = [&](int l, int c) { return shortenToScreen(text, l, c, Rows::Wrapped); };
    Text whole = shown(rows, rows * perRow);
    if (fits(whole)) return whole;
    // The largest count in lo..hi whose text fits, with that text; nothing
    // when only lo is left, which is then not tried.
    const auto largest = [&](int lo, int hi, auto&& at) {
        std::optional<Text> found;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            Text t = at(mid);
            if (fits(t)) {
                lo = mid;
                found = std::move(t);
            } else {
                hi = mid - 1;
            }
        }
        return std::pair{lo, std::move(found)};
    };
    auto wide = largest(perRow, rows * perRow, [&](int c) { return shown(rows, c); });
    if (wide.second) return std::move(*wide.second);
    const int columns = wide.first;
    Text narrow = shown(rows, columns);
    if (fits(narrow)) return narrow;
    auto fewer = largest(1, rows, [&](int l) { return shown(l, columns); });
    return fewer.second ? std::move(*fewer.second) : shown(fewer.first, columns);
}

}  // namespace nk
