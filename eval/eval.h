#pragma once
// The expression evaluator: expression text in, double out. Errors go through
// the engine's registry; nothing throws.
#include <cstdint>

#include "interp/engine.h"

namespace nk {

// The operator codes: the Code of each SignTable row (its index there) and the
// code HIDE caldblKeisan is given, so the numbers themselves are fixed.
enum class SignCode : std::int16_t {
    Power = 0,
    Multiply = 1,
    Divide = 2,
    Remainder = 3,
    Add = 4,
    Subtract = 5,
    Equal = 6,
    LessEqual = 7,
    EqualLess = 8,
    GreaterEqual = 9,
    EqualGreater = 10,
    NotEqual = 11,
    LessGreater = 12,
    GreaterLess = 13,
    Less = 14,
    Greater = 15,
};
inline constexpr int kSignCount = 16;

// Fills the operator table (run by NkaloInit).
void SetSignTable(Engine& e);
// The entry: preprocessing, function calls, the character check, then the levels.
double dblCalMain(Engine& e, const Text& text);
// The level evaluation alone, without preprocessing or checks.
double calDbdCaluKakko(Engine& e, const Text& text);
// One two-operand operation by operator code (a SignCode; any other code gives 0).
double caldblKeisan(Engine& e, double a, double b, int code);

// ---- preprocessing steps, each a text in and a text out ----
// Error 12 when the counts of close and its opening bracket differ.
void chkKakkoSuu(Engine& e, TextView text, char16_t close);
// Full-width ASCII and U+3000 to ASCII, kana to half-width katakana.
Text foldWidth(TextView text);
Text strCalConstant(const Text& text);
Text strCalImplicitMul(const Text& text);

// ---- functions ----
// Every call in an upper-cased text replaced by its value in expression form.
Text strCalFunctionCall(Engine& e, const Text& text);
// Evaluates the argument as a call's expansion does (an angle argument in
// degrees computed as degrees, any other with dblCalMain) and applies the named
// function.
double calDblFunction(Engine& e, const Text& name, const Text& argument);

}  // namespace nk
