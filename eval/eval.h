#pragma once
// The expression evaluator: expression text in, double out. Errors go through
// the engine's registry; nothing throws.
#include <cstdint>

#include "interp/engine.h"

namespace nk {

// Fills the operator table (run by NkaloInit).
void SetSignTable(Engine& e);
// The entry: preprocessing, function calls, the character check, then the levels.
double dblCalMain(Engine& e, const Text& text);
// The level evaluation alone, without preprocessing or checks.
double calDbdCaluKakko(Engine& e, const Text& text);
// One two-operand operation by operator code (the SignTable codes 0 to 15).
double caldblKeisan(Engine& e, double a, double b, int code);

}  // namespace nk
