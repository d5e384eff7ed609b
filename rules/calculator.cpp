/*
 * Turns typed entries into engine commands and the results into lines of text, and does the text
 * and layout arithmetic for the windows around them. Calculations join question and answer with "
 * = ", and answerOf, questionOf and detailsOf split such a line again at its first "=", so the
 * separator's form binds them together. Only load, calculate and help run the engine; the other
 * functions work without it.
 */
#include "rules/calculator.h"

#include <algorithm>

#include "base/shown_text.h"

namespace nk::ui {

namespace {

constexpr const char16_t* kHelpFirst =
    u"[CHKVER/.02][HIDE/intFileRun/[GET/NKALO/BASE.PATH]mokuhelp.html]";
constexpr const char16_t* kHelpSecond =
    u"[CHKVER/.02][HIDE/intFileRun/[GET/NKALO/BASE.PATH]readme.txt]";
// The error of a file that did not open.
constexpr int kOpenFailed = 34;

}  // namespace

void Calculator::load() { engine_.run(u"[set/nkalo/calformat/NKALO]"); }

CalcResult Calculator::calculate(const Text& input) {
    if (input == kExitWord) return {CalcKind::Exit, {}, {}};
    if (input.empty()) return {CalcKind::Empty, {}, {}};
    RunResult r = engine_.run(u"[CAL/" + input + u"]");
    if (r.failed)
        return {CalcKind::Failed, input + kFailedSuffix, std::move(r.report), std::move(r.errors)};
    // Input holding a "[" is shown inside its [CAL/...] wrapper; plain input such as 1+2 is shown
    // as typed.
    const bool commands = input.find(u'[') != Text::npos;
    const Text shown = commands ? u"[CAL/" + input + u"]" : input;
    return {CalcKind::Answer, shown + u" = " + r.text, {}};
}

HelpOutcome Calculator::help(HelpDocument first) {
    HelpDocument tried = first;
    RunResult r = engine_.run(first == HelpDocument::Guide ? kHelpFirst : kHelpSecond);
    // Only a guide that did not open leads to the readme; the report returned is then that of the
    // second run alone.
    if (first == HelpDocument::Guide && r.raised(kOpenFailed)) {
        tried = HelpDocument::Readme;
        r = engine_.run(kHelpSecond);
    }
    HelpOutcome out{std::move(r.report), std::nullopt};
    if (!r.failed) out.started = tried;
    return out;
}

Text Calculator::shownEntry(const Text& entry) { return shortenLine(entry, kShownEntryColumns); }

// A line without "=" counts wholly as answer, while questionOf gives nullopt for it.
Text Calculator::answerOf(const Text& entry) {
    const auto p = entry.find(u'=');
    return trimBlanks(p == Text::npos ? TextView(entry) : TextView(entry).substr(p + 1));
}

std::optional<Text> Calculator::questionOf(const Text& entry) {
    const auto p = entry.find(u'=');
    if (p == Text::npos) return std::nullopt;
    return trimBlanks(TextView(entry).substr(0, p));
}

std::optional<Text> Calculator::detailsOf(const Text& entry) {
    const std::optional<Text> question = questionOf(entry);
    if (!question) return std::nullopt;
    // The answer starts two characters on: past the "=" and the blank of " = ".
    const auto p = entry.find(u'=');
    // The bound keeps substr in range: in "1=" p is 1, and starting at 3 in two characters would
    // throw.
    const TextView answer = p + 2 < entry.size() ? TextView(entry).substr(p + 2) : TextView();
    return u"問題式は" + Text(CRLF) + u"   " + *question + CRLF + u"計算結果は" + CRLF + u"   " +
           trimBlanks(answer);
}

Text Calculator::functionName(const Text& caption) {
    const auto a = caption.find(u'(');
    const auto b = caption.find(u')');
    if (a == Text::npos || b == Text::npos || b < a) return {};
    return caption.substr(a + 1, b - a - 1);
}

std::optional<std::size_t> Calculator::findFunction(const Text& typed,
                                                    std::optional<std::size_t> current) {
    if (typed.empty()) return std::nullopt;
    const Text key = upperAscii(typed);
    // One letter counts as repeated too, so "s" and "sss" both search for "S".
    const bool repeated =
        std::all_of(key.begin(), key.end(), [&](char16_t c) { return c == key[0]; });
    const TextView prefix = TextView(key).substr(0, repeated ? 1 : key.size());
    const std::size_t n = kFunctionEntries.size();
    // A repeated letter moves on; a longer prefix may still fit the current entry.
    const std::size_t start = current ? (*current + (repeated ? 1 : 0)) % n : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps past the end: a repeated letter with current 5 starts at 6 and tries 5 last, so a
        // sole match is found again.
        const std::size_t at = (start + i) % n;
        const Text name = upperAscii(functionName(kFunctionEntries[at]));
        if (name.starts_with(prefix)) return at;
    }
    return std::nullopt;
}

FunctionInsert Calculator::insertFunction(const Text& caption, const Text& text, int selStart,
                                          int selLength) {
    const Text name = functionName(caption);
    // From the insertion point to just after "(" (the distance of the caption's parentheses).
    const int shift = static_cast<int>(name.size()) + 1;
    const int size = static_cast<int>(text.size());
    const int s = std::clamp(selStart, 0, size);
    // With 5 characters, a start of 3 and a length of 9, the selection ends at 5.
    const int e = std::clamp(s + std::max(selLength, 0), s, size);
    Text inserted = name + u"()";
    Text out = text.substr(0, static_cast<std::size_t>(s)) + inserted +
               text.substr(static_cast<std::size_t>(e));
    return {std::move(inserted), std::move(out), s + shift};
}

FmainPlaces fmainResize(int innerWidth, int innerHeight, int gapX, int gapY, int panelWidth,
                        FmainPlaces now, const std::function<int(int)>& taken) {
    Box& list = now.list;
    Box& input = now.input;
    list.left = gapX;
    list.top = gapY;
    const int h = innerHeight - input.height - gapY;
    // A window too small for the list leaves its old height. The height must be settled before
    // input.top, since taken may return another one than h: 260 asked and 250 taken, with a gap of
    // 10, puts the input at 260.
    if (h >= 0) list.height = taken ? taken(h) : h;
    const int w = innerWidth - gapX - panelWidth;
    if (w >= 0) list.width = w;
    input.top = list.height + gapY;
    input.width = list.width;
    input.left = gapX;
    return now;
}

}  // namespace nk::ui
