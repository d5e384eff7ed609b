// CAL, HIDE and GETWORD: the commands that reach the evaluator.
#include <algorithm>

#include "commands/commands.h"
#include "commands/vocabulary.h"
#include "eval/eval.h"
#include "eval/format.h"
#include "eval/numbers.h"

namespace nk {

std::optional<std::int16_t> number16(Engine& e, const Text& word) {
    const auto r = round16(leadingValue(word));
    if (!r) e.strNkaloErr(10, u"");
    return r;
}

}  // namespace nk

namespace nk::cmd {

Text CAL(Engine& e, CommandWords& words) {
    const double value = dblCalMain(e, words[1]);
    const Text& format = e.nkalo.CalFormat;
    // Looked at in place: a pattern may be millions of characters long.
    const std::size_t b = format.find_first_not_of(u' ');
    if (b == Text::npos) return plainForm(value);
    const std::size_t end = format.find_last_not_of(u' ') + 1;
    if (end - b == 5 && upperAscii(TextView(format).substr(b, 5)) == u"NKALO")
        return strCalHumanWatchVal(numberText(value));
    return formatPattern(value, format, &e.formatPlan);
}

namespace {

Text hideStrReplace(Engine& e, CommandWords& w) {
    const auto start = number16(e, w[3]);
    if (!start) return {};
    const auto end = number16(e, w[4]);
    if (!end) return {};
    int first = *start, last = *end;
    // A replacement that restarts again and again works far longer than its
    // result shows, so its steps count towards the run's bound too, twice, as
    // each moves a character off one buffer and onto another. One that stopped
    // at its own bound would hand on a text replaced only in part.
    ReplaceWork work;
    Text out = strReplace(w[2], first, last, w[5], w[6], &work, e.limits());
    if (work.stopped || !e.budget().charge(2 * work.looked)) {
        e.strNkaloErr(10, u"");
        return {};
    }
    return out;
}

Text hideCaldblKeisan(Engine& e, CommandWords& w) {
    const auto code = number16(e, w[4]);
    if (!code) return {};
    return numberText(caldblKeisan(e, leadingValue(w[2]), leadingValue(w[3]), *code));
}

// By the name in word 1, first match wins; args counts the words from word 2 on.
constexpr CommandRow kHide[] = {
    {u"CALDBDCALUKAKKO",
     [](Engine& e, CommandWords& w) { return numberText(calDbdCaluKakko(e, w[2])); }, 1},
    {u"FILEEXIST",
     [](Engine& e, CommandWords& w) { return Text(FILEEXIST(e, w[2]) ? u"True" : u"False"); }, 1},
    {u"INTFILERUN", [](Engine& e, CommandWords& w) { return numberText(intFileRun(e, w[2])); }, 1},
    {u"STRREPLACE", hideStrReplace, 5},
    {u"STRCALHUMANWATCHVAL", [](Engine&, CommandWords& w) { return strCalHumanWatchVal(w[2]); }, 1},
    {u"ERRMSGCLEAR",
     [](Engine& e, CommandWords&) {
         e.clearErrMsg();
         return Text();
     },
     0},
    {u"GETERRMSG", [](Engine& e, CommandWords&) { return e.errMsg(); }, 0},
    {u"END",
     [](Engine& e, CommandWords&) {
         e.end();
         return Text();
     },
     0},
    {u"SETERRMSG",
     [](Engine& e, CommandWords& w) {
         e.setErrMsg(w[2]);
         return Text();
     },
     1},
    {u"CALDBLKEISAN", hideCaldblKeisan, 3},
};

}  // namespace

}  // namespace nk::cmd

namespace nk {
std::span<const CommandRow> hideTable() { return cmd::kHide; }
}  // namespace nk

namespace nk::cmd {

Text HIDE(Engine& e, CommandWords& w) {
    if (const CommandRow* row = findCommand(kHide, w[1])) return row->run(e, w);
    return {};  // an unknown function gives nothing, without an error
}

Text GETWORD(Engine& e, CommandWords& w) {
    if (w[2].empty()) w[2].assign(1, u'1');
    if (w[3].empty()) w[3] = numberText(static_cast<double>(w[1].size()));
    // A first position before the text's start counts as its first character.
    const double first = std::max(leadingValue(w[2]), 1.0);
    const double n = leadingValue(w[3]) - first + 1;
    if (n < 0) {
        e.strNkaloErr(20, u"");
        return {};
    }
    if (n == 0) return {};
    const auto start = round32(first);
    if (!start || static_cast<std::size_t>(*start) > w[1].size()) return {};
    const double length = std::min(roundHalfEven(n), static_cast<double>(w[1].size()));
    return w[1].substr(static_cast<std::size_t>(*start) - 1, static_cast<std::size_t>(length));
}

}  // namespace nk::cmd
