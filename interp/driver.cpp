#include <algorithm>
#include <new>

#include "interp/engine.h"

namespace nk {

Engine::Engine(Platform& platform, const Language& language, const Limits& limits)
    : platform_(platform),
      language_(language),
      limits_(limits),
      evalDepthLimit_(limits.scanDepth + limits.evalDepth),
      budget_(limits) {}

void Engine::NkaloInit() {
    const BuildSettings& s = platform_.settings();
    nkalo.CalFormat = u"NKALO";
    nkalo.COPYRIGHT = s.company;
    nkalo.SOFTNAME = s.title;
    nkalo.True = -1;
    nkalo.False = 0;
    nkalo.TAX = 5;
    EndFlag = false;
    language_.initEvaluator(*this);
}

Text Engine::errorReport() const {
    return u"    [" + platform_.dateText() + u" " + platform_.timeText() + u"]" + CRLF + ErrMsg;
}

Text unescape(Text&& text) {
    if (findChar(text, u'[') == Text::npos) return std::move(text);
    return unescape(static_cast<const Text&>(text));
}

Text unescape(const Text& text) {
    if (findChar(text, u'[') == Text::npos) return text;
    Text t = replaceAll(text, u"[(]", u"[");
    t = replaceAll(t, u"[)]", u"]");
    return replaceAll(t, u"[SURASSYU]", u"/");
}

Text escapeText(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'[')
            out += u"[(]";
        else if (c == u']')
            out += u"[)]";
        else if (c == u'/')
            out += u"[SURASSYU]";
        else
            out += c;
    }
    return out;
}

int Engine::intJump(const Text& label, const Text& text) {
    const Text marker = u"[" + upperAscii(label) + u"]";
    const std::size_t pos = upperAscii(text).find(marker);
    if (pos == Text::npos) {
        strNkaloErr(21, u"");
        return 0;
    }
    return static_cast<int>(pos + 1);
}

std::size_t Engine::indexedMatch(TextView text, std::size_t open) const {
    if (!index_) return Text::npos;
    const TextView all = index_->text;
    if (text.data() < all.data() || text.data() + text.size() > all.data() + all.size())
        return Text::npos;
    const std::size_t offset = static_cast<std::size_t>(text.data() - all.data());
    const std::uint32_t m = index_->match[offset + open];
    if (m == kNoMatch || m >= offset + text.size()) return Text::npos;
    return m - offset;
}

Text Engine::strNkaloScan(TextView text, Text& label) {
    if (ErrFlag || EndFlag) return {};
    // Short texts are walked; a long one not yet covered gets its index, and so
    // does a shorter one deep in nested commands, where every level would walk
    // the rest of it again (a graph formula nested past the limit, run for every
    // point, spent a second so).
    constexpr std::size_t kIndexFrom = 4096, kIndexDeepFrom = 256;
    constexpr int kDeepLevel = 8;
    const std::size_t indexFrom = depth() >= kDeepLevel ? kIndexDeepFrom : kIndexFrom;
    if (text.size() < indexFrom || text.size() >= kNoMatch ||
        (index_ && text.data() >= index_->text.data() &&
         text.data() + text.size() <= index_->text.data() + index_->text.size()))
        return scanText(text, label);
    return indexedScan(text, label);
}

// Apart from strNkaloScan, whose frame every level of nesting pays for.
[[gnu::noinline]] Text Engine::indexedScan(TextView text, Text& label) {
    BracketIndex index{text, std::vector<std::uint32_t>(text.size(), kNoMatch)};
    std::vector<std::uint32_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'[') {
            open.push_back(static_cast<std::uint32_t>(i));
        } else if (text[i] == u']' && !open.empty()) {
            index.match[open.back()] = static_cast<std::uint32_t>(i);
            open.pop_back();
        }
    }
    open = {};
    struct Restore {
        const BracketIndex*& at;
        const BracketIndex* outer;
        ~Restore() { at = outer; }
    } restore{index_, index_};
    index_ = &index;
    return scanText(text, label);
}

// A jump label starts the run right after its marker.
[[gnu::noinline]] bool Engine::afterLabel(const Text& label, TextView& text) {
    const int pos = intJump(label, Text(text));
    if (pos == 0) return false;
    text = text.substr(std::min(text.size(), static_cast<std::size_t>(pos) - 1 + label.size() + 2));
    return true;
}

Text Engine::scanText(TextView text, Text& label) {
    Nest nest(*this);
    if (nest.tooDeep(limits_.scanDepth)) {
        strNkaloErr(10, u"");
        return {};
    }
    TextView s = text;
    if (!label.empty() && !afterLabel(label, s)) return {};

    // The working text is out + s[i..]. Everything in out but a final "[" lies
    // before the resume position and is never looked at again, so nothing is
    // copied twice. carry: out's final "[" was taken off; it opens the next
    // command, whose rest begins at s[i].
    Text out;
    std::size_t i = 0;
    bool carry = false;
    // What the scans around this one hold counts against the length too: nested
    // scans that each gather a long text would otherwise hold many at once.
    RunBudget::ScanHold hold(budget_);
    const std::size_t outside = hold.outside();
    for (;;) {
        std::size_t open = Text::npos;
        if (!carry) {
            open = findChar(s, u'[', i);
            if (open == Text::npos) {
                out.append(s.substr(i));
                return out;
            }
        }
        if (EndFlag) return {};
        const std::size_t restBegin = carry ? i : open + 1;
        std::size_t close = carry || !ErrMsg.empty() ? Text::npos : indexedMatch(s, open);
        if (close == Text::npos) close = matchBracket(s, restBegin, u'[', u']');
        if (!ErrMsg.empty() || close == Text::npos) return {};
        CommandWords words;
        hold.gathered(out.size());
        strGetCommand(s.substr(restBegin, close - restBegin), words);
        const Text r = strNkaloCommand(words);
        if (!ErrMsg.empty()) return {};
        if (!budget_.charge(r.size()) ||
            outside + out.size() + (carry ? 0 : open - i) + r.size() + (s.size() - close - 1) >
                limits_.textLength) {
            strNkaloErr(10, u"");
            return {};
        }
        if (!carry) out.append(s.substr(i, open - i));
        out += r;
        i = close + 1;
        carry = !out.empty() && out.back() == u'[';
        if (carry) out.pop_back();
    }
}

}  // namespace nk
