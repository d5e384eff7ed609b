#pragma once
// Evaluator rows: an input, the number text of its value, the error numbers raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/eval.h"
#include "eval/numbers.h"
#include "tests/support/nkalo_test.h"
#include "tests/support/repeat.h"
#include "tests/support/row.h"

namespace nk::test {

struct EvalRow {
    Text input;
    Text value;  // number text, e.g. u" 7", u"-2", u" .5"
    std::vector<int> errors;
    RowAt at{};
};

struct Outcome {
    Text value;
    std::vector<int> errors;
};

class EvalTest : public EngineTest {
  public:
    EvalTest() { engine.run(u""); }  // the first run sets the engine up

    // One evaluation on a fresh error state: a run of nothing starts it.
    template <typename F>
    Outcome outcome(F evaluate) {
        engine.run(u"");
        const double v = evaluate();
        return {numberText(v), engine.errorNumbers()};
    }
    Outcome main(const Text& input) {
        const Evaluation ev = engine.evaluate(input);
        return {numberText(ev.value), ev.errors};
    }
    Outcome levels(const Text& input) {
        return outcome([&] { return calDbdCaluKakko(engine, input); });
    }

    void expectRows(const std::vector<EvalRow>& rows, Outcome (EvalTest::*how)(const Text&)) {
        for (const EvalRow& row : rows) {
            NK_TRACE_ROW(row);
            SCOPED_TRACE("input: " + toUtf8(row.input));
            const Outcome o = (this->*how)(row.input);
            EXPECT_EQ(toUtf8(o.value), toUtf8(row.value));
            EXPECT_EQ(o.errors, row.errors);
        }
    }
};

}  // namespace nk::test
