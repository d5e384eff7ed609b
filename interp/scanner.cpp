#include <algorithm>

#include "interp/brackets.h"
#include "interp/engine.h"

namespace nk {

namespace {

// Brackets of a text found by walking it: nested scans see a part of the text once each.
struct WalkedBrackets {
    TextView text;
    char16_t open, close;
    std::size_t nextClose(std::size_t i) const { return text.find(close, i); }
    std::size_t nextOpen(std::size_t i) const { return text.find(open, i); }
    std::size_t outerClose(std::size_t o, std::size_t end) const {
        std::size_t depth = 2;
        for (std::size_t i = o + 1; i < end; ++i) {
            const char16_t ch = text[i];
            if (ch == close) {
                if (--depth == 0) return i;
            } else if (ch == open) {
                ++depth;
            }
        }
        return Text::npos;
    }
};

}  // namespace

std::size_t Engine::matchBracket(TextView text, std::size_t restBegin, char16_t open,
                                 char16_t close) {
    return closingBracket(*this, WalkedBrackets{text, open, close}, restBegin, text.size(),
                          Text::npos);
}

void Engine::strGetData(const Text& text, int start, char16_t close, DataParts& parts) {
    if (EndFlag) return;
    char16_t open = 0;
    bool bad = false;
    if (close == u']') {
        open = u'[';
    } else if (close == u')') {
        open = u'(';
    } else {
        strNkaloErr(6, u"");
        bad = true;
    }
    if (close == 0) {  // the empty closing character
        strNkaloErr(2, u"");
        bad = true;
    }
    if (start < 1) {
        strNkaloErr(3, u"");
        bad = true;
    }
    if (start > static_cast<long long>(text.size())) {
        strNkaloErr(3, u"");
        bad = true;
    }
    if (start < 1) {
        strNkaloErr(25, u"");
        bad = true;
    }
    if (bad) return;
    const std::size_t s = static_cast<std::size_t>(start - 1);
    const std::size_t m = matchBracket(text, s + 1, open, close);
    if (m == Text::npos) return;
    parts.Before.assign(text, 0, s);
    parts.Inside.assign(text, s + 1, m - s - 1);
    parts.After.assign(text, m + 1);
}

void Engine::strGetCommand(TextView insideIn, CommandWords& words) {
    for (auto& w : words.w) w.clear();
    Text inside;
    TextView s = insideIn;
    if (findChar(insideIn, u'[') != Text::npos) {
        Text label;
        inside = strNkaloScan(insideIn, label);
        s = inside;
    }
    splitWords(s, words);
}

// Apart from strGetCommand, whose frame every level of nesting pays for.
[[gnu::noinline]] void Engine::splitWords(TextView s, CommandWords& words) {
    const std::size_t slash = findChar(s, u'/');
    const std::size_t wordEnd = slash == Text::npos ? s.size() : slash;
    words[0] = replaceAll(Text(s.substr(0, wordEnd)), CRLF, u" ");
    // The rest after the first "/" of inside + "/".
    const std::size_t restBegin = slash == Text::npos ? s.size() : slash + 1;
    if (isWord(words[0], u"CAL")) {
        if (restBegin < s.size()) {
            const TextView rest = s.substr(restBegin);
            Text label;
            words[1] = findChar(rest, u'[') == Text::npos ? Text(rest) : strNkaloScan(rest, label);
            // An error or the end flag leaves an empty scan result, as the scan itself would.
            if (ErrFlag || EndFlag) words[1].clear();
        }
        return;
    }
    if (slash == Text::npos) return;
    // rest is s after the first "/", followed by the appended "/".
    std::size_t pos = restBegin;
    for (int k = 1; k <= 10; ++k) {
        if (pos > s.size()) break;  // the rest is empty
        const std::size_t next = findChar(s, u'/', pos);
        if (next == Text::npos) {
            words[k] = s.substr(pos);
            break;
        }
        words[k] = s.substr(pos, next - pos);
        pos = next + 1;
    }
}

Text strReplace(const Text& text, int& start, int& last, const Text& search,
                const Text& replacement, ReplaceWork* work, const Limits& limits) {
    if (work) *work = {text.size(), false};
    if (start == 0) start = 1;
    if (last == 0) last = static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
    if (start < 0) start = 1;
    if (last < 0) last = 1;
    if (search.empty()) return text;
    const std::size_t s0 = static_cast<std::size_t>(start) - 1;
    if (s0 >= text.size()) return text;
    if (findText(text, search, s0) == Text::npos) return text;

    // Every search starts again at start; since nothing before the occurrence just
    // replaced matched, only the last len(search)-1 characters before it and the
    // replacement itself need a second look. out holds the text up to the cursor,
    // stack the rest reversed (its back is the next character).
    const std::size_t L = search.size();
    const bool noRescan = replacement.find(search) != Text::npos;
    // The bounds stop growth and restarts, never a text that is long already:
    // replacements that do not grow it take fewer steps than twice its length.
    const std::size_t maxLength = std::max(limits.replaceLength, text.size());
    const std::size_t maxSteps = limits.replaceSteps + 2 * text.size();
    // When no occurrence can be made of a replacement and what lies around it
    // (the replacement is not searched again, or it has no character of the
    // search and keeps the neighbours of a longer search apart), one pass left
    // to right replaces the same occurrences.
    if (noRescan ||
        (replacement.find_first_of(search) == Text::npos && (L == 1 || !replacement.empty()))) {
        Text out(text, 0, s0);
        long long lastPos = last;
        bool stopped = false;
        const long long grow =
            static_cast<long long>(replacement.size()) - static_cast<long long>(L);
        std::size_t steps = 0, cursor = s0;
        for (std::size_t p = findText(text, search, s0); p != Text::npos;
             p = findText(text, search, cursor)) {
            if (static_cast<long long>(p) + 1 > last) break;  // both moved by the growth
            out.append(text, cursor, p - cursor);
            out += replacement;
            cursor = p + L;
            lastPos += grow;
            steps += L + replacement.size();
            if (out.size() + (text.size() - cursor) > maxLength || steps > maxSteps) {
                stopped = true;
                break;
            }
        }
        out.append(text, cursor);
        last = static_cast<int>(std::clamp<long long>(lastPos, -0x7FFFFFFF, 0x7FFFFFFF));
        if (work) *work = {text.size() + steps, stopped};
        return out;
    }
    Text out(text, 0, s0);
    Text stack(text.rbegin(), text.rend() - static_cast<std::ptrdiff_t>(s0));
    std::size_t fixed = s0;  // out[0, fixed) is never searched again
    long long lastPos = last;
    std::size_t steps = 0;
    bool stopped = false;
    while (!stack.empty()) {
        out.push_back(stack.back());
        stack.pop_back();
        if (out.size() < fixed + L || out.compare(out.size() - L, L, search) != 0) continue;
        const long long begin1 = static_cast<long long>(out.size() - L) + 1;
        if (begin1 > lastPos) break;
        out.resize(out.size() - L);
        lastPos += static_cast<long long>(replacement.size()) - static_cast<long long>(L);
        if (noRescan) {
            out += replacement;
            fixed = out.size();
        } else {
            stack.append(replacement.rbegin(), replacement.rend());
            const std::size_t back = std::min(L - 1, out.size() - fixed);
            for (std::size_t k = 0; k < back; ++k) {
                stack.push_back(out.back());
                out.pop_back();
            }
        }
        steps += L + replacement.size();
        if (out.size() + stack.size() > maxLength || steps > maxSteps) {
            stopped = true;
            break;
        }
    }
    out.append(stack.rbegin(), stack.rend());
    last = static_cast<int>(std::clamp<long long>(lastPos, -0x7FFFFFFF, 0x7FFFFFFF));
    if (work) *work = {text.size() + steps, stopped};
    return out;
}

Text replaceAll(const Text& text, const Text& search, const Text& replacement) {
    int start = 0, last = 0;
    return strReplace(text, start, last, search, replacement);
}

}  // namespace nk
