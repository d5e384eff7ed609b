// The evaluation core: levels, operands, operations and their checkpoints.
#include <cmath>

#include "tests/engine/eval_test_helpers.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using EvalCore = EvalTest;

// A sign after an operator is no unary minus: the text is split at the looser "-" first and the
// gap before it reads 0. So "3*-2" is (3*0)-2 = -2, "2^-1" is (2^0)-1 = 0, and "10/-2" divides by
// 0 and raises 19. Parentheses are needed for a negative operand, as in "3*(-2)".
TEST_F(EvalCore, PrecedenceAndGrouping) {
    expectRows(
        {
            EvalRow{u"1+2*3", u" 7", {}},
            EvalRow{u"(1+2)*3", u" 9", {}},
            EvalRow{u"(1+2)*3-4", u" 5", {}},
            EvalRow{u"2*3^2", u" 18", {}},
            // every level groups from the left, "^" included
            EvalRow{u"2^3^2", u" 64", {}},
            EvalRow{u"8/4/2", u" 1", {}},
            EvalRow{u"10-2-3", u" 5", {}},
            EvalRow{u"0.1+0.2", u" .3", {}},
            // an empty operand reads 0
            EvalRow{u"-5", u"-5", {}},
            EvalRow{u"+5", u" 5", {}},
            EvalRow{u"-2^2", u"-4", {}},
            EvalRow{u"3*-2", u"-2", {}},
            EvalRow{u"2^-1", u" 0", {}},
            EvalRow{u"0^-1", u" 0", {}},
            EvalRow{u"7%-3", u" 0", {10}},
            EvalRow{u"3*(-2)", u"-6", {}},
            EvalRow{u"10/-2", u" 0", {19}},
            EvalRow{u"5-", u" 5", {}},
            EvalRow{u"", u" 0", {}},
            EvalRow{u"()", u" 0", {}},
            EvalRow{u"((2))", u" 2", {}},
            // stripping stops at a blank before the inner "("
            EvalRow{u"( (1))", u" 0", {}},
            // a single "=" is no operator
            EvalRow{u"1=2", u" 1", {}},
            EvalRow{u"1 + 2", u" 3", {}},
            EvalRow{u"1 2", u" 12", {}},
            EvalRow{u"1.2.3", u" 1.2", {}},
            EvalRow{u"7\\2", u" 7", {}},
            EvalRow{u"1,234+1", u" 1235", {}},
        },
        &EvalCore::main);
}

// True reads -1 and false 0, and a comparison result is an ordinary number for the next one.
// "1<2==-1" shows the binding: (1<2) is -1, which equals -1, so the row is true; 1<(2==-1) would
// be 1<0 and false.
TEST_F(EvalCore, Comparisons) {
    expectRows(
        {
            EvalRow{u"1<2", u"-1", {}},
            EvalRow{u"2<1", u" 0", {}},
            EvalRow{u"2>1", u"-1", {}},
            EvalRow{u"1<>2", u"-1", {}},
            EvalRow{u"1><2", u"-1", {}},
            EvalRow{u"1!=2", u"-1", {}},
            EvalRow{u"2<>2", u" 0", {}},
            EvalRow{u"2=>2", u"-1", {}},
            EvalRow{u"2>=2", u"-1", {}},
            EvalRow{u"1>=2", u" 0", {}},
            EvalRow{u"2=<1", u" 0", {}},
            EvalRow{u"2<=1", u" 0", {}},
            EvalRow{u"1==1", u"-1", {}},
            EvalRow{u"1==2", u" 0", {}},
            // one-character comparisons bind tighter than two-character ones
            EvalRow{u"1<2==-1", u"-1", {}},
            EvalRow{u"1<2<3", u"-1", {}},
            // "===" holds "==" twice: the second operand is "=1", which reads 0
            EvalRow{u"1===1", u" 0", {}},
        },
        &EvalCore::main);
}

// Each symbol with its own operation, on operands below, equal to and above
// each other, and at its own level against "+" (level 3).
TEST_F(EvalCore, EverySymbolRunsItsOwnOperationAtItsOwnLevel) {
    // The expected texts carry the blank that a non-negative number gets in place of a sign, so
    // they are compared as texts and not as numbers.
    const struct {
        Text symbol;
        Text below, equal, above;  // 2 S 3, 3 S 3, 3 S 2
        // Shows which side of "+" a symbol binds on. "4^2+1" is 16+1 = 17 because "^" is tighter,
        // while "4>2+1" is 4>3 and gives -1; a tighter ">" would give -1+1 = 0.
        Text withPlus;             // 4 S 2+1
    } rows[] = {
        {u"^", u" 8", u" 27", u" 9", u" 17"},
        {u"*", u" 6", u" 9", u" 6", u" 9"},
        {u"/", u" .666666666666667", u" 1", u" 1.5", u" 3"},
        {u"%", u" 2", u" 0", u" 1", u" 1"},
        {u"+", u" 5", u" 6", u" 5", u" 7"},
        {u"-", u"-1", u" 0", u" 1", u" 3"},
        {u"==", u" 0", u"-1", u" 0", u" 0"},
        {u"<=", u"-1", u"-1", u" 0", u" 0"},
        {u"=<", u"-1", u"-1", u" 0", u" 0"},
        {u">=", u" 0", u"-1", u"-1", u"-1"},
        {u"=>", u" 0", u"-1", u"-1", u"-1"},
        {u"!=", u"-1", u" 0", u"-1", u"-1"},
        {u"<>", u"-1", u" 0", u"-1", u"-1"},
        {u"><", u"-1", u" 0", u"-1", u"-1"},
        {u"<", u"-1", u" 0", u" 0", u" 0"},
        {u">", u" 0", u" 0", u"-1", u"-1"},
    };
    for (const auto& r : rows) {
        // The operands are glued to the symbol without blanks, as in "2<=3", so a two-character
        // symbol must be recognised whole and not as "<" followed by "=3".
        const std::pair<Text, Text> cases[] = {{u"2" + r.symbol + u"3", r.below},
                                               {u"3" + r.symbol + u"3", r.equal},
                                               {u"3" + r.symbol + u"2", r.above},
                                               {u"4" + r.symbol + u"2+1", r.withPlus}};
        for (const auto& [input, value] : cases) {
            const Outcome o = main(input);
            EXPECT_EQ(toUtf8(o.value), toUtf8(value)) << toUtf8(input);
            EXPECT_TRUE(o.errors.empty()) << toUtf8(input);
        }
    }
}

TEST_F(EvalCore, ComparisonsReadTrueAndFalseFromTheStore) {
    // Values other than -1 and 0 prove that the result comes from the store and not from a
    // constant.
    engine.nkalo.True = 1;
    engine.nkalo.False = 7;
    expectRows(
        {EvalRow{u"1<2", u" 1", {}}, EvalRow{u"2<1", u" 7", {}}, EvalRow{u"3==3", u" 1", {}}},
        &EvalCore::main);
    // Changed between two evaluations on the same engine: the next comparison must already use the
    // new value.
    engine.nkalo.True = -1;
    expectRows({EvalRow{u"1<2", u"-1", {}}}, &EvalCore::main);
}

// Both operands are rounded to whole numbers before the remainder is taken. 7.5 becomes 8, so
// "7.5%2" is 0; 6.5 becomes 6, so "6.5%4" is 2; 0.4 becomes 0, which raises 10. The operands must
// also fit a signed 32-bit integer: 2147483647 works and 2147483648 raises 10. With "(-7)%3" the
// result takes the sign of the dividend.
TEST_F(EvalCore, RemainderRoundsHalvesToEven) {
    expectRows(
        {
            EvalRow{u"7%3", u" 1", {}},
            EvalRow{u"7.5%2", u" 0", {}},
            EvalRow{u"6.5%4", u" 2", {}},
            EvalRow{u"-7%3", u"-1", {}},
            EvalRow{u"(-7)%3", u"-1", {}},
            EvalRow{u"2147483647%2", u" 1", {}},
            EvalRow{u"7%0", u" 0", {10}},
            EvalRow{u"7%0.4", u" 0", {10}},
            EvalRow{u"2147483648%2", u" 0", {10}},
        },
        &EvalCore::main);
}

// A zero divisor has its own number, 19, while a result that is no finite number raises 10:
// "10^400" is too large for a double, and "(0-8)^(1/3)" has no real value in floating-point power.
// In "(1/0)+5" the error is pending when the sum is formed, so the result is 0 and not 5.
TEST_F(EvalCore, FailuresAndThePendingErrorCheckpoint) {
    expectRows(
        {
            EvalRow{u"1/0", u" 0", {19}},
            EvalRow{u"(1/0)+5", u" 0", {19}},
            // division raises 19 for a zero divisor even with an error pending
            EvalRow{u"(1/0)/0", u" 0", {19, 19}},
            EvalRow{u"0/5", u" 0", {}},
            EvalRow{u"10^400", u" 0", {10}},
            EvalRow{u"10^308*10", u" 0", {10}},
            EvalRow{u"(0-8)^(1/3)", u" 0", {10}},
            EvalRow{u"0^(0-1)", u" 0", {10}},
            EvalRow{u"0^0", u" 1", {}},
            // the check does not stop the evaluation: a lone operand keeps its value,
            // a level that combines yields 0, and the last operand is checked again
            EvalRow{u"abc", u" 0", {38}},
            EvalRow{u"5X", u" 5", {38}},
            EvalRow{u"1E3", u" 1000", {38}},
            EvalRow{u"2+3X", u" 0", {38, 38}},
            EvalRow{u"1\t", u" 1", {38}},
            EvalRow{u"2×3", u" 2", {38}},
        },
        &EvalCore::main);
}

TEST_F(EvalCore, AnErrorPendingBeforeTheEvaluationZeroesEveryCombination) {
    // Only "1+2" combines two operands and drops to 0. "5" and "(2)" keep their values, since
    // stripping parentheses is no combination.
    for (const auto& [input, value] : {std::pair{u"1+2", u" 0"}, {u"5", u" 5"}, {u"(2)", u" 2"}}) {
        // Set again for each input, so that every evaluation starts with an error text pending.
        // The text alone is enough; no numbered error is raised here.
        engine.setErrMsg(u"x");
        const double v = dblCalMain(engine, input);
        EXPECT_EQ(numberText(v), value) << toUtf8(input);
        // The evaluation neither clears the pending text nor adds a message of its own.
        EXPECT_EQ(engine.errMsg(), u"x");
    }
}

TEST_F(EvalCore, AfterEndNoGroupIsMatched) {
    // The END flag makes every parenthesis search give up without an error.
    engine.end();
    // A text without parentheses still evaluates normally. The others read 0, and the empty error
    // lists show that the searches that gave up stay silent.
    expectRows(
        {
            EvalRow{u"1+2", u" 3", {}},
            EvalRow{u"(1+2)*3", u" 0", {}},
            EvalRow{u"SIN(1)", u" 0", {}},
        },
        &EvalCore::main);
}

// The error lists are exact in order and length, so moving the count check or adding one more
// group search changes these rows. In the last row each failed search raises the pair 7 and 1,
// four times over.
TEST_F(EvalCore, UnbalancedParentheses) {
    expectRows(
        {
            // the count check, then the group searches that cannot close
            EvalRow{u"(1+2", u" 0", {12, 7, 7}},
            EvalRow{u"1+2)", u" 0", {12, 12}},
            // counts agree; each search meets the "(" left open at the end
            EvalRow{u")1+2(", u" 0", {7, 1, 7, 1, 7, 1, 7, 1}},
        },
        &EvalCore::main);
}

// The border lies between 299 and 300 digits. 299 digits before the point pass even with ".5"
// behind them, 301 characters in all, while 300 digits raise 29 with or without a fraction.
TEST_F(EvalCore, OperandLength) {
    const Text digits299 = repeat(u"1", 299);
    expectRows(
        {
            EvalRow{digits299, u" 1.11111111111111E+298", {}},
            EvalRow{u"(" + digits299 + u")", u" 1.11111111111111E+298", {}},
            EvalRow{repeat(u"9", 299) + u".5", u" 1E+299", {}},
            EvalRow{digits299 + u"1", u" 0", {29}},
            EvalRow{repeat(u"9", 300) + u".5", u" 0", {29}},
        },
        &EvalCore::main);
    const Outcome o = main(digits299 + u"1");
    ASSERT_EQ(o.errors, std::vector<int>{29});
    // The message must quote the whole operand, all 300 digits, without cutting it.
    EXPECT_NE(engine.errMsg().find(u"(" + digits299 + u"1)"), Text::npos);
}

TEST_F(EvalCore, TextsBeyondTheItemLimit) {
    // Builds n ones joined by n-1 plus signs, which makes 2n-1 characters and the value n.
    auto sum = [](int n) {
        Text s = u"1";
        for (int i = 1; i < n; ++i) s += u"+1";
        return s;
    };
    // Pins the size the border rows rest on: 8192 terms make 16383 characters and pass, and one
    // term more makes 16385 and raises 29. The row of bare "(" shows the count check coming first,
    // with 12 before 29.
    ASSERT_EQ(sum(8192).size(), 16383u);
    expectRows(
        {
            EvalRow{sum(8192), u" 8192", {}},
            EvalRow{sum(8193), u" 0", {29}},
            EvalRow{repeat(u"(", 100000), u" 0", {12, 29}},
        },
        &EvalCore::main);
}

// Empty operands read 0, so 10000 minus signs before "1" compute 0-0-...-1 = -1, and the same run
// between two ones gives 1-0-...-1 = 0. Bare pairs around one number may go 5000 deep here,
// although 3000 groups that each hold a "+1" exceed the nesting limit in the next test.
TEST_F(EvalCore, LongChainsStayLinearAndDefined) {
    expectRows(
        {
            EvalRow{repeat(u"-", 10000) + u"1", u"-1", {}},
            EvalRow{u"1" + repeat(u"-", 10000) + u"1", u" 0", {}},
            EvalRow{repeat(u"(", 5000) + u"7" + repeat(u")", 5000), u" 7", {}},
            EvalRow{repeat(u"(", 300) + u"1" + repeat(u"+1)", 300), u" 301", {}},
            EvalRow{repeat(u"1+(", 200) + u"1" + repeat(u")", 200), u" 201", {}},
        },
        &EvalCore::main);
}

TEST_F(EvalCore, NestingBeyondTheLimitEndsWithError10) {
    const std::vector<Text> inputs = {
        repeat(u"(", 3000) + u"1" + repeat(u"+1)", 3000),
        repeat(u"1+(", 3000) + u"1" + repeat(u")", 3000),
        repeat(u"-(", 5000) + u"1" + repeat(u")", 5000),
        repeat(u"SIN(", 100000) + u"1" + repeat(u")", 100000),
        // "<>" hides in the group yet counts once the group is cut out, so the
        // text would be handed to itself without end
        u"<(<>)>",
    };
    for (const Text& input : inputs) {
        // Only the first 12 characters go into the trace, since the longest input has 500001.
        SCOPED_TRACE(toUtf8(input.substr(0, 12)));
        const Outcome o = main(input);
        EXPECT_EQ(o.value, u" 0");
        ASSERT_FALSE(o.errors.empty());
        // How often error 10 is raised is left open, but no other number may appear among the
        // errors.
        for (int n : o.errors) EXPECT_EQ(n, 10);
        // The depth counter must return to 0 on the failing path too; what stayed behind would
        // shorten the nesting left for the next evaluation on this engine.
        EXPECT_EQ(engine.depth(), 0);
    }
}

// The difference shows in where an operand stands. "2(3)" alone reads 2, but as the last operand
// of "1+2(3)" it passes the full entry, is taken as 2*3 and gives 7. Likewise the degree mark
// works in "1+sin(30度)", which gives 1.5, but not in "sin(30度)+1", where the first operand reads
// 0. Letters raise no 38 here.
TEST_F(EvalCore, TheLevelsAloneSkipPreprocessingAndChecks) {
    expectRows(
        {
            EvalRow{u"&H10", u" 16", {}},
            EvalRow{u"&O17", u" 15", {}},
            EvalRow{u"1E3", u" 1000", {}},
            EvalRow{u"abc", u" 0", {}},
            EvalRow{u"3*-2", u"-2", {}},
            EvalRow{u"1 + 2", u" 3", {}},
            EvalRow{u"2(3)", u" 2", {}},
            // the last operand of a level still goes through the full entry
            EvalRow{u"1+2(3)", u" 7", {}},
            EvalRow{u"1+sin(30度)", u" 1.5", {}},
            EvalRow{u"sin(30度)+1", u" 1", {}},
        },
        &EvalCore::levels);
}

// One direct call of caldblKeisan: operands a and b, the operator code, and the value as number
// text with the errors expected.
struct KeisanRow {
    double a, b;
    int code;
    Text value;
    std::vector<int> errors;
    RowAt at{};
};

// Codes 0 to 5 are power, product, quotient, remainder, sum and difference; 6 to 15 are
// comparisons that give -1 or 0. The codes just outside, -1 and 16, give 0 without an error.
// Dividing 1e300 by 1e-300 overflows and raises 10, not 19. The remainder of -2147483648 by -1
// raises 10 as well: its quotient, 2147483648, does not fit a 32-bit integer, and C++ leaves that
// operation undefined.
TEST_F(EvalCore, EveryOperatorCode) {
    const KeisanRow rows[] = {
        KeisanRow{2, 10, 0, u" 1024", {}},       KeisanRow{0, 0, 0, u" 1", {}},
        KeisanRow{-2, 3, 0, u"-8", {}},          KeisanRow{-8, 1.0 / 3, 0, u" 0", {10}},
        KeisanRow{0, -1, 0, u" 0", {10}},        KeisanRow{3, 4, 1, u" 12", {}},
        KeisanRow{1e200, 1e200, 1, u" 0", {10}}, KeisanRow{7, 2, 2, u" 3.5", {}},
        KeisanRow{7, 0, 2, u" 0", {19}},         KeisanRow{1e300, 1e-300, 2, u" 0", {10}},
        KeisanRow{-7, 3, 3, u"-1", {}},          KeisanRow{7.5, 2, 3, u" 0", {}},
        KeisanRow{7, 0.4, 3, u" 0", {10}},       KeisanRow{-2147483648.0, -1, 3, u" 0", {10}},
        KeisanRow{1, 2, 4, u" 3", {}},           KeisanRow{1e308, 1e308, 4, u" 0", {10}},
        KeisanRow{1, 2, 5, u"-1", {}},           KeisanRow{-1e308, 1e308, 5, u" 0", {10}},
        KeisanRow{2, 2, 6, u"-1", {}},           KeisanRow{2, 3, 7, u"-1", {}},
        KeisanRow{3, 2, 8, u" 0", {}},           KeisanRow{3, 3, 9, u"-1", {}},
        KeisanRow{2, 3, 10, u" 0", {}},          KeisanRow{2, 3, 11, u"-1", {}},
        KeisanRow{2, 2, 12, u" 0", {}},          KeisanRow{2, 3, 13, u"-1", {}},
        KeisanRow{2, 3, 14, u"-1", {}},          KeisanRow{2, 3, 15, u" 0", {}},
        KeisanRow{2, 3, -1, u" 0", {}},          KeisanRow{2, 3, 16, u" 0", {}},
    };
    for (const KeisanRow& r : rows) {
        NK_TRACE_ROW(r);
        SCOPED_TRACE("code " + std::to_string(r.code) + " a " + std::to_string(r.a));
        const Outcome o = outcome([&] { return caldblKeisan(engine, r.a, r.b, r.code); });
        EXPECT_EQ(o.value, r.value);
        EXPECT_EQ(o.errors, r.errors);
    }
}

TEST_F(EvalCore, DivisionDividesNothingWhileAnErrorIsPending) {
    engine.setErrMsg(u"x");
    EXPECT_EQ(caldblKeisan(engine, 8, 2, 2), 0);
    EXPECT_EQ(engine.errMsg(), u"x");
    // The product is still formed with the error pending. For this code the check sits in the
    // levels that call caldblKeisan, while division also checks for itself.
    EXPECT_EQ(caldblKeisan(engine, 8, 2, 1), 16);
}

TEST_F(EvalCore, TheWholeEntryAndTheLevelsAgreeOnPreparedTexts) {
    // Texts that need no preprocessing give the same value and errors both ways.
    for (const Text t :
         {u"1+2*3", u"(1+2)*3-4", u"2^3^2", u"1/0", u"7%3", u"1<2==-1", u"((2))*(3+4)/5-6^2"}) {
        // "1/0" is among the texts so that the comparison of the error lists is not only one of
        // empty lists.
        const Outcome a = main(t);
        const Outcome b = levels(t);
        EXPECT_EQ(a.value, b.value) << toUtf8(t);
        EXPECT_EQ(a.errors, b.errors) << toUtf8(t);
    }
}

}  // namespace
}  // namespace nk::test
