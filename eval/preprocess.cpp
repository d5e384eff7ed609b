#include "eval/preprocess.h"

#include <utility>

#include "eval/eval.h"
#include "interp/engine.h"

namespace nk {

namespace ev {

namespace {

// Katakana U+30A1 to U+30FC in half width: base character, then a voiced mark or 0.
// A 0 base means the letter has no narrow form.
struct Narrow {
    char16_t base, mark;
};
constexpr char16_t V = 0xFF9E, S = 0xFF9F;
constexpr Narrow kKatakana[] = {
    {0xFF67, 0}, {0xFF71, 0}, {0xFF68, 0}, {0xFF72, 0}, {0xFF69, 0}, {0xFF73, 0},  // ァアィイゥウ
    {0xFF6A, 0}, {0xFF74, 0}, {0xFF6B, 0}, {0xFF75, 0},                            // ェエォオ
    {0xFF76, 0}, {0xFF76, V}, {0xFF77, 0}, {0xFF77, V}, {0xFF78, 0}, {0xFF78, V},  // カガキギクグ
    {0xFF79, 0}, {0xFF79, V}, {0xFF7A, 0}, {0xFF7A, V},                            // ケゲコゴ
    {0xFF7B, 0}, {0xFF7B, V}, {0xFF7C, 0}, {0xFF7C, V}, {0xFF7D, 0}, {0xFF7D, V},  // サザシジスズ
    {0xFF7E, 0}, {0xFF7E, V}, {0xFF7F, 0}, {0xFF7F, V},                            // セゼソゾ
    {0xFF80, 0}, {0xFF80, V}, {0xFF81, 0}, {0xFF81, V}, {0xFF6F, 0}, {0xFF82, 0},  // タダチヂッツ
    {0xFF82, V}, {0xFF83, 0}, {0xFF83, V}, {0xFF84, 0}, {0xFF84, V},  // ヅテデトド
    {0xFF85, 0}, {0xFF86, 0}, {0xFF87, 0}, {0xFF88, 0}, {0xFF89, 0},  // ナニヌネノ
    {0xFF8A, 0}, {0xFF8A, V}, {0xFF8A, S}, {0xFF8B, 0}, {0xFF8B, V}, {0xFF8B, S},  // ハバパヒビピ
    {0xFF8C, 0}, {0xFF8C, V}, {0xFF8C, S}, {0xFF8D, 0}, {0xFF8D, V}, {0xFF8D, S},  // フブプヘベペ
    {0xFF8E, 0}, {0xFF8E, V}, {0xFF8E, S},                                         // ホボポ
    {0xFF8F, 0}, {0xFF90, 0}, {0xFF91, 0}, {0xFF92, 0}, {0xFF93, 0},  // マミムメモ
    {0xFF6C, 0}, {0xFF94, 0}, {0xFF6D, 0}, {0xFF95, 0}, {0xFF6E, 0}, {0xFF96, 0},  // ャヤュユョヨ
    {0xFF97, 0}, {0xFF98, 0}, {0xFF99, 0}, {0xFF9A, 0}, {0xFF9B, 0},  // ラリルレロ
    {0, 0},      {0xFF9C, 0}, {0, 0},      {0, 0},      {0xFF66, 0}, {0xFF9D, 0},  // ヮワヰヱヲン
    {0xFF73, V}, {0, 0},      {0, 0},      {0xFF9C, V}, {0, 0},      {0, 0},  // ヴヵヶヷヸヹ
    {0xFF66, V}, {0xFF65, 0}, {0xFF70, 0},                                    // ヺ・ー
};
static_assert(std::size(kKatakana) == 0x30FC - 0x30A1 + 1);

// Other characters with a narrow form.
constexpr std::pair<char16_t, char16_t> kSingles[] = {
    {0x3000, u' '},   {0x3001, 0xFF64}, {0x3002, 0xFF61}, {0x300C, 0xFF62},  // 、。「」
    {0x300D, 0xFF63}, {0x3099, 0xFF9E}, {0x309B, 0xFF9E}, {0x309A, 0xFF9F},  // voiced marks
    {0x309C, 0xFF9F}, {0x309D, 0x30FD}, {0x309E, 0x30FE},  // ゝゞ: katakana only
    {0xFF5F, 0x2985}, {0xFF60, 0x2986}, {0xFFE0, 0x00A2}, {0xFFE1, 0x00A3}, {0xFFE2, 0x00AC},
    {0xFFE3, 0x00AF}, {0xFFE4, 0x00A6}, {0xFFE5, 0x00A5}, {0xFFE6, 0x20A9},
};

void foldInto(char16_t c, Text& out) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        out.push_back(static_cast<char16_t>(c - 0xFEE0));
        return;
    }
    if (c >= 0x3041 && c <= 0x3096) c = static_cast<char16_t>(c + 0x60);  // hiragana to katakana
    if (c >= 0x30A1 && c <= 0x30FC) {
        const Narrow n = kKatakana[c - 0x30A1];
        if (n.base == 0) {
            out.push_back(c);
        } else {
            out.push_back(n.base);
            if (n.mark) out.push_back(n.mark);
        }
        return;
    }
    for (const auto& [from, to] : kSingles) {
        if (c == from) {
            c = to;
            break;
        }
    }
    out.push_back(c);
}

bool foldsToBlank(char16_t c) { return c == u' ' || c == 0x3000; }

// Which constants a text may hold, by the characters their names need.
constexpr unsigned kMarkWide = 1, kMarkA = 2, kMarkG = 4, kMarkE = 8;
unsigned constantMarks(char16_t c) {
    if (c > 0x7F) return kMarkWide;
    return c == u'A' ? kMarkA : c == u'G' ? kMarkG : c == u'E' ? kMarkE : 0;
}

// The constants in their order; one whose characters the text lacks is not looked for.
Text replaceConstants(const Text& text, unsigned marks) {
    static const Text kPi(kPiText);
    static const Text kDegree(kDegreeText);
    const Text* cur = &text;
    Text t;
    auto step = [&](unsigned mark, TextView find, const Text& by) {
        if (!(marks & mark) || findText(*cur, find) == Text::npos) return;
        t = replaceAll(*cur, Text(find), by);
        cur = &t;
    };
    step(kMarkWide, u"度", kDegree);
    step(kMarkWide, u"°", kDegree);
    step(kMarkWide, u"π", kPi);
    step(kMarkA, u"PAI", kPi);
    step(kMarkG | kMarkE, u"GE", u"(9.80665)");
    step(kMarkE, u"(E)", u"(2.7182818284590452)");
    return *cur;
}

}  // namespace

Text prepareText(TextView raw) {
    // Folding maps one character to one or two and only blanks to blanks, so the
    // trimmed range can be found before folding.
    std::size_t b = 0, e = raw.size();
    while (b < e && foldsToBlank(raw[b])) ++b;
    while (e > b && foldsToBlank(raw[e - 1])) --e;
    // Written through a pointer into room for two characters each, the most
    // folding makes of one: appending character by character costs several
    // times as much on long texts.
    Text out(2 * (e - b), u'\0');
    char16_t* const first = out.data();
    char16_t* o = first;
    bool cr = false;
    unsigned marks = 0;
    for (std::size_t i = b; i < e; ++i) {
        const char16_t c = raw[i];
        if (c < 0x80) {
            const char16_t u = upperAscii(c);
            *o = u;
            o += c != u',';
            cr |= c == CR;
            marks |= constantMarks(u);
            continue;
        }
        Text folded;
        foldInto(c, folded);
        if (folded.size() == 1 && folded[0] == u',') continue;
        for (const char16_t f : folded) {
            const char16_t u = upperAscii(f);
            *o++ = u;
            cr |= u == CR;
            marks |= constantMarks(u);
        }
    }
    out.resize(static_cast<std::size_t>(o - first));
    // A long text keeps no unused room: the expression buffer holds it.
    if (out.size() > 256 && out.capacity() - out.size() > out.size() / 4) out.shrink_to_fit();
    if (cr) out = replaceAll(out, CRLF, u"");
    if (marks != 0) out = replaceConstants(out, marks);
    return out;
}

Text implicitMul(TextView t) {
    Text out;
    out.reserve(t.size() + 8);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && isPair(t[i - 1], t[i])) out.push_back(u'*');
        out.push_back(t[i]);
    }
    return out;
}

}  // namespace ev

void chkKakkoSuu(Engine& e, TextView text, char16_t close) {
    const char16_t open = close == u')' ? u'(' : close == u']' ? u'[' : 0;
    if (open == 0) return;
    std::size_t opens = 0, closes = 0;
    for (const char16_t c : text) {
        opens += c == open;
        closes += c == close;
    }
    if (opens != closes) e.strNkaloErr(12, u"");
}

Text foldWidth(TextView text) {
    Text out;
    out.reserve(text.size());
    for (const char16_t c : text) ev::foldInto(c, out);
    return out;
}

Text strCalConstant(const Text& text) {
    unsigned marks = 0;
    for (const char16_t c : text) marks |= ev::constantMarks(c);
    return ev::replaceConstants(text, marks);
}

Text strCalImplicitMul(const Text& text) { return ev::implicitMul(text); }

}  // namespace nk
