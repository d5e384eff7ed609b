#include <string>

#include "commands/commands.h"
#include "commands/vocabulary.h"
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

// The clipboard's one key.
constexpr std::u16string_view kClipboardKey = u"CLIPBOARD";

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
    if (store == u"WIN" && normWord(key) == kClipboardKey) return e.platform().clipboardText();
    return {};
}

void setNumber(Engine& e, std::int16_t& slot, const Text& value) {
    if (const auto n = number16(e, value)) slot = *n;
}

// The NKALO store's keys. A key without a setter is read-only: SET gives error 9.
constexpr KeyRow kNkaloKeys[] = {
    {u"COPYRIGHT", [](Engine& e) { return e.nkalo.COPYRIGHT; },
     [](Engine& e, const Text& v) { e.nkalo.COPYRIGHT = v; }},
    {u"SOFTNAME", [](Engine& e) { return e.nkalo.SOFTNAME; },
     [](Engine& e, const Text& v) { e.nkalo.SOFTNAME = v; }},
    {u"CALFORMAT", [](Engine& e) { return e.nkalo.CalFormat; },
     [](Engine& e, const Text& v) {
         // Every later CAL would hold copies of a longer pattern while formatting.
         if (v.size() > e.limits().patternLength)
             e.strNkaloErr(10, u"");
         else
             e.nkalo.CalFormat = v;
     }},
    {u"VER", [](Engine&) { return Text(kLanguageVersion); }, nullptr},
    {u"BASE.TITLE", [](Engine& e) { return e.platform().settings().title; }, nullptr},
    {u"BASE.PATH",
     [](Engine& e) {
         // Escaped, so that the folder survives being spliced into a command
         // ("[HIDE/intFileRun/[GET/NKALO/BASE.PATH]mokuhelp.html]"); a run's
         // result shows it with plain "/".
         Text path = e.platform().settings().programFolder;
         if (path.empty() || path.back() != u'/') path += u'/';
         return escapeText(path);
     },
     nullptr},
    {u"BASE.VER",
     [](Engine& e) {
         const BuildSettings& s = e.platform().settings();
         return ascii(std::to_string(s.major)) + u"," + ascii(std::to_string(s.minor));
     },
     nullptr},
    {u"TRUE", [](Engine& e) { return numberText(e.nkalo.True); },
     [](Engine& e, const Text& v) { setNumber(e, e.nkalo.True, v); }},
    {u"FALSE", [](Engine& e) { return numberText(e.nkalo.False); },
     [](Engine& e, const Text& v) { setNumber(e, e.nkalo.False, v); }},
    {u"TAX", [](Engine& e) { return numberText(e.nkalo.TAX); },
     [](Engine& e, const Text& v) { setNumber(e, e.nkalo.TAX, v); }},
};

const KeyRow* nkaloKey(const Text& word) {
    const Text key = normWord(word);
    for (const KeyRow& row : kNkaloKeys)
        if (row.name == key) return &row;
    return nullptr;
}

// SET and GET by store name; word 1 names the store, word 2 the key, word 3 the
// value. A store without a getter reads as empty text.
constexpr StoreRow kStores[] = {
    {u"NKALO",
     [](Engine& e, CommandWords& w) {
         const KeyRow* key = nkaloKey(w[2]);
         if (key && key->set)
             key->set(e, w[3]);
         else
             e.strNkaloErr(9, w[1]);
     },
     [](Engine& e, CommandWords& w) {
         if (const KeyRow* key = nkaloKey(w[2])) return key->get(e);
         e.strNkaloErr(13, u"送信された情報：" + w[2]);
         return Text();
     }},
    {u"USR",
     [](Engine& e, CommandWords& w) {
         if (const auto k = usrIndex(e, w[2], 14, 16)) e.USR[static_cast<std::size_t>(*k)] = w[3];
     },
     [](Engine& e, CommandWords& w) {
         if (const auto k = usrIndex(e, w[2], 15, 17)) return e.USR[static_cast<std::size_t>(*k)];
         return Text();
     }},
    {u"WIN",
     [](Engine& e, CommandWords& w) {
         // Word 2 names the key, so the text itself comes in word 3.
         if (normWord(w[2]) == kClipboardKey) e.platform().setClipboardText(w[3]);
     },
     [](Engine& e, CommandWords& w) {
         return normWord(w[2]) == kClipboardKey ? e.platform().clipboardText() : Text();
     }},
    {u"FILE",
     [](Engine& e, CommandWords& w) {
         if (!FILEEXIST(e, w[2])) e.strNkaloErr(23, u"");
     },
     nullptr},
    {u"FORM", [](Engine&, CommandWords&) {}, nullptr},  // accepted, keeps nothing
};

const StoreRow* store(const Text& word) {
    const Text name = normWord(word);
    for (const StoreRow& row : kStores)
        if (row.name == name) return &row;
    return nullptr;
}

}  // namespace

std::span<const KeyRow> nkaloKeyTable() { return kNkaloKeys; }
std::span<const StoreRow> storeTable() { return kStores; }
std::span<const std::u16string_view> clipboardKeys() {
    static constexpr std::u16string_view keys[] = {kClipboardKey};
    return keys;
}

namespace cmd {

Text SET(Engine& e, CommandWords& w) {
    if (w[3].empty()) {
        const Text initial = currentValue(e, normWord(w[1]), w[2]);
        w[3] = e.platform().inputBox(w[2] + u"に代入する文字を入力してください", e.nkalo.SOFTNAME,
                                     initial);
    }
    if (const StoreRow* row = store(w[1]))
        row->set(e, w);
    else
        e.strNkaloErr(24, w[1]);
    return {};
}

Text GET(Engine& e, CommandWords& w) {
    const StoreRow* row = store(w[1]);
    return row && row->get ? row->get(e, w) : Text();
}

Text EARLYVAL(Engine& e, CommandWords&) {
    e.NkaloInit();
    return {};
}

}  // namespace cmd
}  // namespace nk
