// The plotting tick, the Y auto-range, paint mode and the formula menus.
#include <cmath>
#include <optional>

#include "graph/view.h"

namespace nk::ui::graph {

Text substitutionCommand(const Text& f, const Text& xt) {
    return u"[hide/strreplace/" + f + u"///X/" + xt + u"]";
}

Text substituteByCommand(Nkalo& e, const Text& f, const Text& xt, Text& report) {
    return e.strNkaloMain(substitutionCommand(f, xt), report);
}

namespace {

// A "/" outside the formula's own commands would split the substitution command's
// words; as the escape "[SURASSYU]" it passes through and turns back into "/" when
// the run ends. Slashes inside a command of the formula are that command's own.
// Nothing when the formula has no such "/".
std::optional<Text> escapeOuterSlashes(const Text& f) {
    if (f.find(u'/') == Text::npos) return std::nullopt;
    Text out;
    bool escaped = false;
    int depth = 0;
    for (const char16_t c : f) {
        if (c == u'[') ++depth;
        if (c == u']' && depth > 0) --depth;
        if (c == u'/' && depth == 0) {
            out += u"[SURASSYU]";
            escaped = true;
        } else {
            out += c;
        }
    }
    if (!escaped) return std::nullopt;
    return out;
}

// Texts the scan would pass through unchanged (no command, no word slash, and
// short enough that no splice nears the run's length limit): their command can
// be handed to the engine as words.
bool plainTexts(const Text& f, const Text& xt) {
    const auto plain = [](const Text& t) {
        return t.size() < 4096 && t.find_first_of(u"[]/") == Text::npos;
    };
    return plain(f) && plain(xt);
}

// The substitution command as its words.
RunResult replaceXByHide(Nkalo& e, const Text& f, const Text& xt) {
    return e.runWords({u"hide", u"strreplace", f, u"", u"", u"X", xt});
}

}  // namespace

Text substituteXByRun(Nkalo& e, const Text& f, const Text& xt, Text& report) {
    const std::optional<Text> escaped = escapeOuterSlashes(f);
    return substituteByCommand(e, escaped ? *escaped : f, xt, report);
}

Text substituteX(Nkalo& e, const Text& f, const Text& xt, Text& report) {
    if (!plainTexts(f, xt)) return substituteXByRun(e, f, xt, report);
    // A tick runs one of these every millisecond.
    RunResult r = replaceXByHide(e, f, xt);
    if (r.failed) report = std::move(r.report);
    return std::move(r.text);
}

Text autoRangeTextByRun(Nkalo& e, const Text& f, const Text& xt) {
    Text report;
    const std::optional<Text> escaped = escapeOuterSlashes(f);
    if (!escaped) return e.strNkaloMain(u"[cal/" + substitutionCommand(f, xt) + u"]", report);
    // The substituted text holds "/" again, which would split CAL's words too: CAL
    // itself is handed the whole expression as its one word.
    const Text expression = substituteByCommand(e, *escaped, xt, report);
    if (!report.empty()) return {};
    return e.runWords({u"CAL", expression}).text;
}

Text autoRangeText(Nkalo& e, const Text& f, const Text& xt) {
    if (!plainTexts(f, xt)) return autoRangeTextByRun(e, f, xt);
    // An auto-range runs some 6,000 of these; the scan of the command text,
    // the word splitting and the splices cost a third of each.
    const RunResult replaced = replaceXByHide(e, f, xt);
    if (replaced.failed) return {};
    return e.runWords({u"cal", replaced.text}).text;
}

void GraphView::TimDrow_Timer() {
    if (!timerRunning()) return;
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return;  // a run or a dialog is under way: never overlap

    const double top = N(Control::T_TOP), bottom = N(Control::T_SITA);
    if (top > 30000 || top < -30000 || bottom < -30000 || bottom > 30000) return;
    const std::int32_t hgt = round32(top - bottom).value_or(0);
    const double t = intDrowCount_ * 0.01 + static_cast<double>(sngDrowOffset_);
    // Where this tick is in the cycle: the offset's sweep (0.002 apart), then the dot.
    const int step = static_cast<int>(std::lround(sngDrowOffset_ / 0.002f)) * 101 + intDrowCount_;
    intDrowCount_ = static_cast<std::int16_t>(intDrowCount_ + 1);
    if (1 / 0.01 < intDrowCount_) {
        sngDrowOffset_ = static_cast<float>(static_cast<double>(sngDrowOffset_) + 0.01 / 5);
        if (sngDrowOffset_ > static_cast<float>(0.01)) sngDrowOffset_ = 0;
        intDrowCount_ = 0;
    }
    const double left = N(Control::T_Left);
    const double x = left + std::floor((N(Control::T_Right) - left) * t * 1000000) / 1000000;

    Text errorText;
    const std::uint64_t effects = gate_.effects();
    const Text result = substituteX(engine_, strSiki_, plainForm(x), errorText);
    double y = 0;
    if (errorText.empty()) {
        // A point the evaluator cannot give is that tick's error: no dot, and the
        // label shows its numbered report, as the calculator would for that x.
        const Evaluation value = engine_.evaluate(result);
        y = value.value;
        if (value.failed) errorText = value.report;
    }
    // The formula reaches outside the run on every point (asks the user, prints,
    // opens, writes the clipboard): stop until the user redraws, so the window
    // stays reachable between two questions and one page is printed, not thousands.
    if (gate_.effects() != effects) pauseForEffects();
    if (!errorText.empty()) {
        setErrorText(errorText);
        return;
    }

    if (y > 30000 || y < -30000) {
        setErrorText(kOutOfRange);
        return;
    }
    const double shown = leadingValue(plainForm(y));
    if (!(shown > leadingValue(text(Control::L_Y_MAX)) ||
          shown < leadingValue(text(Control::L_Y_MIN)))) {
        double yy = y - bottom;
        if (hgt != 0) yy = yy / hgt * kScale;
        const double width = N(Control::T_Width);
        if (width == 0) return;
        const double xx = (x - left) / width * kScale;
        canvas_.plotDot(step, static_cast<float>(xx), static_cast<float>(yy), kForeground);
    }
    setErrorText({});
}

// CAL writes very large and very small numbers as "1.5+10^20" or "1.5+10^(-9)";
// its leading number alone would be the mantissa, so such a text is read as the
// number it shows.
double displayedValue(const Text& calText) {
    const auto p = calText.find(u"+10^");
    if (p == Text::npos) return leadingValue(calText);
    Text scientific = calText.substr(0, p) + u"E";
    for (const char16_t c : TextView(calText).substr(p + 4))
        if (c != u'(' && c != u')') scientific += c;
    return leadingValue(scientific);
}

double GraphView::autoRangeValue(const Text& f, const Text& xt) {
    return displayedValue(autoRangeText(engine_, f, xt));
}

void GraphView::ComAutoSize_Click() {
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return;
    // A formula that reaches outside the run (asks the user, prints, opens)
    // ends the sampling at its first such effect: the range is fitted to what
    // was found so far.
    const std::uint64_t effects = gate_.effects();
    const auto asked = [&] { return gate_.effects() != effects; };

    // No handler runs while the range is sampled, so the formula stays as it is.
    const Text f = upperAscii(text(Control::TexSiki));
    const double v = autoRangeValue(f, text(Control::T_Left));
    double max = v, min = v;
    auto take = [&](double value) {
        if (max < value) max = value;
        if (min > value) min = value;
    };
    if (!asked()) take(autoRangeValue(f, text(Control::T_Right)));
    const auto step = round16(N(Control::T_kankaku) * 10);
    const auto a = round16(N(Control::T_Left));
    // The right end may lie beyond 32767 after the width was raised; the loop then
    // runs to the last 16-bit value, past what the y fields can show anyway.
    const auto b = round16(std::fmin(N(Control::T_Right), 32767.0));
    if (step && a && b && *step != 0) {
        const int s = *step;
        for (int h = *a; !asked() && (s > 0 ? h <= *b : h >= *b); h += s) {
            take(autoRangeValue(f, plainForm(h)));
            if (h + s > 32767 || h + s < -32768) break;  // the next value would not fit
        }
    }
    setText(Control::T_height, numberText(max - min));
    setText(Control::T_TOP, numberText(max));
    setText(Control::T_SITA, numberText(min));
    drowGrafu();
    // The effect came with this redraw already: ticks would repeat it at once.
    if (asked()) pauseForEffects();
}

void GraphView::pauseForEffects() {
    if (pausedForEffects_) return;
    pausedForEffects_ = true;
    changed(Control::TimDrow);
}

void GraphView::PicDrow_MouseMove(int buttons, double x, double y) {
    if (!check1_ || buttons == 0) return;
    canvas_.dot(static_cast<float>(x), static_cast<float>(y), paintColour(buttons));
}

void GraphView::MnuMrbSampleGrafu_Click(int index) {
    if (index < 0 || index >= static_cast<int>(kSampleFormulas.size())) return;
    setText(Control::TexSiki, kSampleFormulas[static_cast<std::size_t>(index)]);
    ComCul_Click();
    ComAutoSize_Click();
}

void GraphView::MnuMrbCal_Click() {
    const Text answer =
        gate_.inputBox(u"新しい計算式を入力してください", u"計算式の変更", text(Control::TexSiki));
    if (answer.empty()) return;
    setText(Control::TexSiki, answer);
    ComCul_Click();
    ComAutoSize_Click();
}

}  // namespace nk::ui::graph
