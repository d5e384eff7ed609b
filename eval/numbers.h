#pragma once
// Conversions between numbers and texts. None depends on the process locale.
#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"

namespace nk {

// The text's longest leading number; blanks, tabs and line feeds anywhere are
// skipped, "&H" / "&O" read hexadecimal / octal. Never fails (no number reads 0);
// a value beyond the double range reads as the largest double of its sign.
double leadingValue(TextView text);
// The whole text (blanks around allowed) must be one number.
std::optional<double> strictValue(TextView text);
// Nearest integer, halves to the even neighbour; nothing outside the width.
std::optional<std::int16_t> round16(double x);
std::optional<std::int32_t> round32(double x);
double roundHalfEven(double x);
// 10^n as the number text "1En" reads it (infinity above the doubles, 0 below).
double powerOfTen(int n);

// x > 0 and finite rounded to 15 significant digits: the 15 digits, and the
// power of ten of the first one.
void significantDigits(double x, std::string& digits, int& exp10);
// " 3", "-2", " .5", " 1.5E+20": sign position and 15 significant digits.
Text numberText(double x);
// The number text without its blank and with "0" before a leading point.
Text plainForm(double x);
// "( .5)", "( 1.5*10^(+20))": a number text the evaluator reads back.
Text strCalValToExpr(double x);
// The form CAL shows by default (" 1+10^15", " 0.0000142857142857143").
Text strCalHumanWatchVal(const Text& text);

}  // namespace nk
