#include "eval/eval.h"
#include "interp/engine.h"

namespace nk {

Engine::Engine(Platform& platform) : platform_(platform) {}

void Engine::NkaloInit() {
    const BuildSettings& s = platform_.settings();
    nkalo.CalFormat = u"NKALO";
    nkalo.COPYRIGHT = s.company;
    nkalo.SOFTNAME = s.title;
    nkalo.True = -1;
    nkalo.False = 0;
    nkalo.TAX = 5;
    EndFlag = false;
    SetSignTable(*this);
}

Text Engine::errorReport() const {
    return u"    [" + platform_.dateText() + u" " + platform_.timeText() + u"]" + CRLF + ErrMsg;
}

Text Engine::strNkaloMain(const Text& text, Text& report) {
    if (!InitFlag) {
        InitFlag = true;
        NkaloInit();
    }
    ErrMsg.clear();
    Text label;
    Text result = strNkaloScan(text, label);
    result = unescape(result);
    if (ErrFlag) {
        ErrFlag = false;
        report = errorReport();
        return {};
    }
    return result;
}

Text unescape(const Text& text) {
    if (text.find(u'[') == Text::npos) return text;
    Text t = replaceAll(text, u"[(]", u"[");
    t = replaceAll(t, u"[)]", u"]");
    return replaceAll(t, u"[SURASSYU]", u"/");
}

Text escapeText(const Text& text) {
    Text out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u'[') out += u"[(]";
        else if (c == u']') out += u"[)]";
        else if (c == u'/') out += u"[SURASSYU]";
        else out += c;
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

Text Engine::strNkaloScan(const Text& text, Text& label) {
    if (ErrFlag || EndFlag) return {};
    Nest nest(*this);
    if (nest.level() > kMaxScanDepth) {
        strNkaloErr(10, u"");
        return {};
    }
    // A jump label starts the run right after its marker.
    Text jumped;
    const Text* src = &text;
    if (!label.empty()) {
        const int pos = intJump(label, text);
        if (pos == 0) return {};
        jumped = text.substr(static_cast<std::size_t>(pos) - 1 + label.size() + 2);
        src = &jumped;
    }
    const Text& s = *src;

    // The working text is out + s[i..]. Everything in out but a final "[" lies
    // before the resume position and is never looked at again, so nothing is
    // copied twice. carry: out's final "[" was taken off; it opens the next
    // command, whose rest begins at s[i].
    Text out;
    std::size_t i = 0;
    bool carry = false;
    for (;;) {
        std::size_t open = Text::npos;
        if (!carry) {
            open = s.find(u'[', i);
            if (open == Text::npos) {
                out.append(s, i, Text::npos);
                return out;
            }
        }
        if (EndFlag) return {};
        const std::size_t restBegin = carry ? i : open + 1;
        const std::size_t close = matchBracket(s, restBegin, u'[', u']');
        if (!ErrMsg.empty() || close == Text::npos) return {};
        CommandWords words;
        strGetCommand(s.substr(restBegin, close - restBegin), words);
        const Text r = strNkaloCommand(words);
        if (!ErrMsg.empty()) return {};
        if (!carry) out.append(s, i, open - i);
        out += r;
        i = close + 1;
        carry = !out.empty() && out.back() == u'[';
        if (carry) out.pop_back();
    }
}

}  // namespace nk
