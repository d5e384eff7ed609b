#pragma once
// The evaluator's preprocessing rules, internal to eval/: what dblCalMain does
// to a text before the levels see it. The public steps are in eval/eval.h.
#include "base/text.h"

namespace nk::ev {

// Characters that may remain after preprocessing (blanks included).
constexpr bool isPermitted(char16_t c) {
    if (isDigit(c)) return true;
    switch (c) {
        case u'.':
        case u'+':
        case u'-':
        case u'/':
        case u'*':
        case u'\\':
        case u'<':
        case u'>':
        case u'=':
        case u'(':
        case u')':
        case u'^':
        case u'%':
        case u'!':
        case u' ': return true;
        default: return false;
    }
}

// An implied "*" belongs between a and b.
constexpr bool isPair(char16_t a, char16_t b) {
    if (b == u'(' && (isDigit(a) || a == u'.')) return true;
    return a == u')' && (isDigit(b) || b == u'.' || b == u'(');
}

// What the constants π (and PAI) and the degree marks 度 and ° become; the
// trigonometric functions know an angle written with them by these texts.
inline constexpr TextView kPiText = u"(3.1415926535897932)";
inline constexpr TextView kDegreeText = u"(3.1415926535897932/180)";

// Width folding, trimming, upper-casing, "," and CR LF removal, constants.
Text prepareText(TextView raw);
Text implicitMul(TextView text);

}  // namespace nk::ev
