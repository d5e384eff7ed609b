// Placeholder until the evaluator lands: reads a plain number.
#include "eval/eval.h"
#include "eval/numbers.h"

namespace nk {

void SetSignTable(Engine& e) {
    static constexpr struct {
        const char16_t* s;
        std::int16_t p;
    } rows[16] = {{u"^", 5},  {u"*", 4},  {u"/", 4},  {u"%", 4},  {u"+", 3},  {u"-", 3},
                  {u"==", 1}, {u"<=", 1}, {u"=<", 1}, {u">=", 1}, {u"=>", 1}, {u"!=", 1},
                  {u"<>", 1}, {u"><", 1}, {u"<", 2},  {u">", 2}};
    for (std::int16_t i = 0; i < 16; ++i) e.SignTable[i] = {rows[i].s, rows[i].p, i};
}

double dblCalMain(Engine&, const Text& text) { return leadingValue(text); }
double calDbdCaluKakko(Engine&, const Text& text) { return leadingValue(text); }
double caldblKeisan(Engine&, double, double, int) { return 0; }

}  // namespace nk
