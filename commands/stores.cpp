#include <string>

#include "commands/commands.h"
#include "eval/format.h"
#include "eval/numbers.h"

namespace nk {

namespace {

// USR register number from word 2; raises the given errors when it is out of range.
std::optional<int> usrIndex(Engine& e, const Text& word, int errAbove, int errBelow) {
    const double v = leadingValue(word);
    if (v > kUsrMax) {
        e.strNkaloErr(errAbove, u"");
        return std::nullopt;
    }
    if (v < 0) {
        e.strNkaloErr(errBelow, u"");
        return std::nullopt;
    }
    return static_cast<int>(roundHalfEven(v));
}

Text ascii(const std::string& s) { return Text(s.begin(), s.end()); }

// The value shown in SET's input box when the value word is empty.
Text currentValue(Engine& e, const Text& store, const Text& key) {
    if (store == u"NKALO") {
        Text label;
        return e.strNkaloScan(u"[GET/NKALO/" + key + u"]", label);
    }
    if (store == u"USR") {
        const double v = leadingValue(key);
        if (v >= 0 && v <= kUsrMax) return e.USR[static_cast<std::size_t>(roundHalfEven(v))];
        return {};
    }
    if (store == u"WIN" && normWord(key) == u"CLIPBOARD") return e.platform().clipboardText();
    return {};
}

bool setNumber(Engine& e, std::int16_t& slot, const Text& value) {
    const auto r = round16(leadingValue(value));
    if (!r) {
        e.strNkaloErr(10, u"");  // outside the 16-bit range
        return false;
    }
    slot = *r;
    return true;
}

}  // namespace

namespace cmd {

Text SET(Engine& e, CommandWords& w) {
    const Text store = normWord(w[1]);
    if (w[3].empty()) {
        const Text initial = currentValue(e, store, w[2]);
        w[3] = e.platform().inputBox(w[2] + u"に代入する文字を入力してください", e.nkalo.SOFTNAME,
                                     initial);
    }
    if (store == u"NKALO") {
        const Text key = normWord(w[2]);
        if (key == u"COPYRIGHT") {
            e.nkalo.COPYRIGHT = w[3];
        } else if (key == u"SOFTNAME") {
            e.nkalo.SOFTNAME = w[3];
        } else if (key == u"CALFORMAT") {
            // Every later CAL would hold copies of a longer pattern while formatting.
            if (w[3].size() > kMaxPatternLength)
                e.strNkaloErr(10, u"");
            else
                e.nkalo.CalFormat = w[3];
        } else if (key == u"TRUE") {
            setNumber(e, e.nkalo.True, w[3]);
        } else if (key == u"FALSE") {
            setNumber(e, e.nkalo.False, w[3]);
        } else if (key == u"TAX") {
            setNumber(e, e.nkalo.TAX, w[3]);
        } else {
            e.strNkaloErr(9, w[1]);
        }
    } else if (store == u"USR") {
        if (const auto k = usrIndex(e, w[2], 14, 16)) e.USR[static_cast<std::size_t>(*k)] = w[3];
    } else if (store == u"WIN") {
        // Word 2 names the key, so the text itself comes in word 3.
        if (normWord(w[2]) == u"CLIPBOARD") e.platform().setClipboardText(w[3]);
    } else if (store == u"FILE") {
        if (!FILEEXIST(e, w[2])) e.strNkaloErr(23, u"");
    } else if (store == u"FORM") {
        // accepted, keeps nothing
    } else {
        e.strNkaloErr(24, w[1]);
    }
    return {};
}

Text GET(Engine& e, CommandWords& w) {
    const Text store = normWord(w[1]);
    if (store == u"NKALO") {
        const Text key = normWord(w[2]);
        const BuildSettings& s = e.platform().settings();
        if (key == u"COPYRIGHT") return e.nkalo.COPYRIGHT;
        if (key == u"SOFTNAME") return e.nkalo.SOFTNAME;
        if (key == u"CALFORMAT") return e.nkalo.CalFormat;
        if (key == u"VER") return kLanguageVersion;
        if (key == u"BASE.TITLE") return s.title;
        if (key == u"BASE.PATH") {
            // Escaped, so that the folder survives being spliced into a command
            // ("[HIDE/intFileRun/[GET/NKALO/BASE.PATH]mokuhelp.html]"); a run's
            // result shows it with plain "/".
            Text path = s.programFolder;
            if (path.empty() || path.back() != u'/') path += u'/';
            return escapeText(path);
        }
        if (key == u"BASE.VER")
            return ascii(std::to_string(s.major)) + u"," + ascii(std::to_string(s.minor));
        if (key == u"TRUE") return numberText(e.nkalo.True);
        if (key == u"FALSE") return numberText(e.nkalo.False);
        if (key == u"TAX") return numberText(e.nkalo.TAX);
        e.strNkaloErr(13, u"送信された情報：" + w[2]);
        return {};
    }
    if (store == u"WIN")
        return normWord(w[2]) == u"CLIPBOARD" ? e.platform().clipboardText() : Text();
    if (store == u"USR") {
        if (const auto k = usrIndex(e, w[2], 15, 17)) return e.USR[static_cast<std::size_t>(*k)];
        return {};
    }
    return {};
}

Text EARLYVAL(Engine& e, CommandWords&) {
    e.NkaloInit();
    return {};
}

}  // namespace cmd
}  // namespace nk
