// Preprocessing: the count check, width folding, constants, implied products.
#include "tests/engine/eval_test_helpers.h"

namespace nk::test {
namespace {

struct TextRow {
    Text input, expected;
};

void expectTexts(const std::vector<TextRow>& rows, Text (*f)(const Text&)) {
    for (const TextRow& r : rows)
        EXPECT_EQ(toUtf8(f(r.input)), toUtf8(r.expected)) << toUtf8(r.input);
}

TEST(EvalPreprocess, WidthFolding) {
    expectTexts(
        {
            {u"１２＋３", u"12+3"},
            {u"ｓｉｎ（１）", u"sin(1)"},
            {u"！～", u"!~"},
            {u"1\u30002", u"1 2"},
            {u"ア", u"ｱ"},
            {u"あ", u"ｱ"},
            {u"ガ", u"ｶﾞ"},
            {u"が", u"ｶﾞ"},
            {u"パピプ", u"ﾊﾟﾋﾟﾌﾟ"},
            {u"ヴ", u"ｳﾞ"},
            {u"ッー", u"ｯｰ"},
            {u"、。「」", u"､｡｢｣"},
            {u"￥", u"¥"},
            // no narrow form: unchanged
            {u"π°度×÷ヰ漢", u"π°度×÷ヰ漢"},
            {u"ｱ", u"ｱ"},
        },
        [](const Text& t) { return foldWidth(t); });
}

TEST(EvalPreprocess, Constants) {
    expectTexts(
        {
            {u"30度", u"30(3.1415926535897932/180)"},
            {u"30°", u"30(3.1415926535897932/180)"},
            {u"2π", u"2(3.1415926535897932)"},
            {u"2PAI", u"2(3.1415926535897932)"},
            {u"GE*2", u"(9.80665)*2"},
            {u"(E)", u"(2.7182818284590452)"},
            {u"E", u"E"},
            {u"GGEE", u"G(9.80665)E"},
            // the names are found inside longer letter runs too
            {u"XPAIY", u"X(3.1415926535897932)Y"},
            {u"pai", u"pai"},
        },
        strCalConstant);
}

TEST(EvalPreprocess, ImpliedProducts) {
    expectTexts(
        {
            {u"2(3)", u"2*(3)"},
            {u"(1)(2)", u"(1)*(2)"},
            {u"(1)2", u"(1)*2"},
            {u"2.(3)", u"2.*(3)"},
            {u"(1).5", u"(1)*.5"},
            {u"1(2)(3)4", u"1*(2)*(3)*4"},
            {u"2 (3)", u"2 (3)"},
            {u"((1))", u"((1))"},
            {u"(1)+2", u"(1)+2"},
            {u"A(1)B", u"A(1)B"},
        },
        strCalImplicitMul);
}

TEST(EvalPreprocess, CountCheckComparesCountsOnly) {
    FakePlatform p;
    Engine e(p);
    const struct {
        Text text;
        char16_t close;
        std::vector<int> errors;
    } rows[] = {
        {u"(1+2", u')', {12}},   {u"(1+2))", u')', {12}},   {u")1+2(", u')', {}},
        {u"（1+2)", u')', {12}}, {u"（１＋２）", u')', {}}, {u"[a", u']', {12}},
        {u"[a]", u']', {}},      {u"(a", u']', {}},
    };
    for (const auto& r : rows) {
        e.clearErrMsg();
        chkKakkoSuu(e, r.text, r.close);
        EXPECT_EQ(errorNumbers(e.errMsg()), r.errors) << toUtf8(r.text);
    }
}

using EvalPrepared = EvalTest;

TEST_F(EvalPrepared, TheEntryRewritesBeforeEvaluating) {
    expectRows(
        {
            {u"１＋２", u" 3", {}},
            {u"（１＋２）＊３", u" 9", {}},
            {u"（1+2)", u" 0", {12}},
            {u"\u3000１＋２\u3000", u" 3", {}},
            {u"１，２３４", u" 1234", {}},
            {u"2PAI", u" 6.28318530717959", {}},
            {u"pai*2", u" 6.28318530717959", {}},
            {u"(e)", u" 2.71828182845905", {}},
            {u"E", u" 0", {38}},
            {u"GE*2", u" 19.6133", {}},
            {u"2 (3)", u" 2", {}},
            {u"1\r\n+2", u" 3", {}},
            {u"1\r\r\n\n+2", u" 3", {}},
            {u"1\r+2", u" 0", {38}},
            {u"1\n+2", u" 0", {38}},
            {u"\t1", u" 1", {38}},
            {u"あ", u" 0", {38}},
        },
        &EvalPrepared::main);
}

TEST_F(EvalPrepared, SpellingsThatMeanTheSame) {
    const std::pair<Text, Text> same[] = {
        {u"sin(30度)", u"SIN(30度)"},
        {u"30°", u"30度"},
        {u"2π", u"2PAI"},
        {u"ｓｉｎ（３０度）", u"SIN(30度)"},
        {u"(1+2)(3+4)", u"(1+2)*(3+4)"},
    };
    for (const auto& [a, b] : same) {
        const Outcome x = main(a), y = main(b);
        EXPECT_EQ(x.value, y.value) << toUtf8(a);
        EXPECT_EQ(x.errors, y.errors) << toUtf8(a);
    }
}

}  // namespace
}  // namespace nk::test
