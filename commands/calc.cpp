// CAL, HIDE and GETWORD: the commands that reach the evaluator.
#include <algorithm>

#include "commands/commands.h"
#include "eval/eval.h"
#include "eval/format.h"
#include "eval/numbers.h"

namespace nk::cmd {

namespace {

// A position word as a 16-bit number; error 10 when it does not fit.
bool position16(Engine& e, const Text& word, int& out) {
    const auto r = round16(leadingValue(word));
    if (!r) {
        e.strNkaloErr(10, u"");
        return false;
    }
    out = *r;
    return true;
}

}  // namespace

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

Text HIDE(Engine& e, CommandWords& w) {
    const Text name = normWord(w[1]);
    if (name == u"CALDBDCALUKAKKO") return numberText(calDbdCaluKakko(e, w[2]));
    if (name == u"FILEEXIST") return FILEEXIST(e, w[2]) ? u"True" : u"False";
    if (name == u"INTFILERUN") return numberText(intFileRun(e, w[2]));
    if (name == u"STRREPLACE") {
        int first = 0, last = 0;
        if (!position16(e, w[3], first) || !position16(e, w[4], last)) return {};
        // A replacement that restarts again and again works far longer than its
        // result shows, so its steps count towards the run's bound too, twice, as
        // each moves a character off one buffer and onto another.
        std::size_t work = 0;
        Text out = strReplace(w[2], first, last, w[5], w[6], &work);
        if (!e.chargeRunText(2 * work)) {
            e.strNkaloErr(10, u"");
            return {};
        }
        return out;
    }
    if (name == u"STRCALHUMANWATCHVAL") return strCalHumanWatchVal(w[2]);
    if (name == u"ERRMSGCLEAR") {
        e.clearErrMsg();
        return {};
    }
    if (name == u"GETERRMSG") return e.errMsg();
    if (name == u"END") {
        e.end();
        return {};
    }
    if (name == u"SETERRMSG") {
        e.setErrMsg(w[2]);
        return {};
    }
    if (name == u"CALDBLKEISAN") {
        int code = 0;
        if (!position16(e, w[4], code)) return {};
        return numberText(caldblKeisan(e, leadingValue(w[2]), leadingValue(w[3]), code));
    }
    return {};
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
