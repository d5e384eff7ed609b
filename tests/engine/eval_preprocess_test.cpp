// Preprocessing: the count check, width folding, constants, implied products.
#include "tests/engine/eval_test_helpers.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

struct TextRow {
    Text input, expected;
    RowAt at{};
};

// Takes a plain function pointer, so a lambda passed here must capture nothing. Both sides are
// compared as UTF-8, so a failed row prints readable text.
void expectTexts(const std::vector<TextRow>& rows, Text (*f)(const Text&)) {
    for (const TextRow& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(toUtf8(f(r.input)), toUtf8(r.expected)) << toUtf8(r.input);
    }
}

// Folding may lengthen the text: a voiced kana becomes two characters, as ガ gives ｶﾞ. Hiragana
// ends up as half-width katakana too, so が and ガ give the same result.
TEST(EvalPreprocess, WidthFolding) {
    expectTexts(
        {
            TextRow{u"１２＋３", u"12+3"},
            TextRow{u"ｓｉｎ（１）", u"sin(1)"},
            TextRow{u"！～", u"!~"},
            TextRow{u"1\u30002", u"1 2"},
            TextRow{u"ア", u"ｱ"},
            TextRow{u"あ", u"ｱ"},
            TextRow{u"ガ", u"ｶﾞ"},
            TextRow{u"が", u"ｶﾞ"},
            TextRow{u"パピプ", u"ﾊﾟﾋﾟﾌﾟ"},
            TextRow{u"ヴ", u"ｳﾞ"},
            TextRow{u"ッー", u"ｯｰ"},
            TextRow{u"、。「」", u"､｡｢｣"},
            TextRow{u"￥", u"¥"},
            // no narrow form: unchanged
            TextRow{u"π°度×÷ヰ漢", u"π°度×÷ヰ漢"},
            TextRow{u"ｱ", u"ｱ"},
        },
        [](const Text& t) { return foldWidth(t); });
}

// The values come in parentheses, so that a number before them forms an implied product: "2π"
// becomes "2(3.14...)", which strCalImplicitMul can turn into "2*(3.14...)". E alone is replaced
// only as "(E)". In "GGEE" the inner GE is taken, leaving a G and an E.
TEST(EvalPreprocess, Constants) {
    expectTexts(
        {
            TextRow{u"30度", u"30(3.1415926535897932/180)"},
            TextRow{u"30°", u"30(3.1415926535897932/180)"},
            TextRow{u"2π", u"2(3.1415926535897932)"},
            TextRow{u"2PAI", u"2(3.1415926535897932)"},
            TextRow{u"GE*2", u"(9.80665)*2"},
            TextRow{u"(E)", u"(2.7182818284590452)"},
            TextRow{u"E", u"E"},
            TextRow{u"GGEE", u"G(9.80665)E"},
            // the names are found inside longer letter runs too
            TextRow{u"XPAIY", u"X(3.1415926535897932)Y"},
            TextRow{u"pai", u"pai"},
        },
        strCalConstant);
}

// A * goes between a digit or point and "(", and between ")" and a digit, point or "(". Letters
// get none, which keeps a call such as sin(1) whole, and a blank between the two also prevents it.
TEST(EvalPreprocess, ImpliedProducts) {
    expectTexts(
        {
            TextRow{u"2(3)", u"2*(3)"},
            TextRow{u"(1)(2)", u"(1)*(2)"},
            TextRow{u"(1)2", u"(1)*2"},
            TextRow{u"2.(3)", u"2.*(3)"},
            TextRow{u"(1).5", u"(1)*.5"},
            TextRow{u"1(2)(3)4", u"1*(2)*(3)*4"},
            TextRow{u"2 (3)", u"2 (3)"},
            TextRow{u"((1))", u"((1))"},
            TextRow{u"(1)+2", u"(1)+2"},
            TextRow{u"A(1)B", u"A(1)B"},
        },
        strCalImplicitMul);
}

// Only the bracket kind named by close is counted, so "(a" passes for ']'. Order is ignored, so
// ")1+2(" passes as well. Full-width brackets do not count: "（1+2)" has no opening one and gives
// 12.
TEST(EvalPreprocess, CountCheckComparesCountsOnly) {
    FakePlatform p;
    TestEngine e(p);
    struct Row {
        Text text;
        char16_t close;
        std::vector<int> errors;
        RowAt at{};
    };
    const Row rows[] = {
        Row{u"(1+2", u')', {12}},   Row{u"(1+2))", u')', {12}},   Row{u")1+2(", u')', {}},
        Row{u"（1+2)", u')', {12}}, Row{u"（１＋２）", u')', {}}, Row{u"[a", u']', {12}},
        Row{u"[a]", u']', {}},      Row{u"(a", u']', {}},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        e.run(u"");  // a fresh error state
        chkKakkoSuu(e, r.text, r.close);
        EXPECT_EQ(e.errorNumbers(), r.errors) << toUtf8(r.text);
    }
}

using EvalPrepared = EvalTest;

// "（1+2)" gives 12 although folding would balance it, so the count check sees the text before
// folding. In "1\r\r\n\n+2" removing the inner CR LF brings the outer two together, and that pair
// must go too, since a lone CR or LF gives 38. An error need not zero the value: "\t1" gives both
// 1 and 38.
TEST_F(EvalPrepared, TheEntryRewritesBeforeEvaluating) {
    expectRows(
        {
            EvalRow{u"１＋２", u" 3", {}},
            EvalRow{u"（１＋２）＊３", u" 9", {}},
            EvalRow{u"（1+2)", u" 0", {12}},
            EvalRow{u"\u3000１＋２\u3000", u" 3", {}},
            EvalRow{u"１，２３４", u" 1234", {}},
            EvalRow{u"2PAI", u" 6.28318530717959", {}},
            EvalRow{u"pai*2", u" 6.28318530717959", {}},
            EvalRow{u"(e)", u" 2.71828182845905", {}},
            EvalRow{u"E", u" 0", {38}},
            EvalRow{u"GE*2", u" 19.6133", {}},
            EvalRow{u"2 (3)", u" 2", {}},
            EvalRow{u"1\r\n+2", u" 3", {}},
            EvalRow{u"1\r\r\n\n+2", u" 3", {}},
            EvalRow{u"1\r+2", u" 0", {38}},
            EvalRow{u"1\n+2", u" 0", {38}},
            EvalRow{u"\t1", u" 1", {38}},
            EvalRow{u"あ", u" 0", {38}},
        },
        &EvalPrepared::main);
}

TEST_F(EvalPrepared, SpellingsThatMeanTheSame) {
    struct Same {
        Text a, b;
        RowAt at{};
    };
    const Same same[] = {
        Same{u"sin(30度)", u"SIN(30度)"},
        Same{u"30°", u"30度"},
        Same{u"2π", u"2PAI"},
        Same{u"ｓｉｎ（３０度）", u"SIN(30度)"},
        Same{u"(1+2)(3+4)", u"(1+2)*(3+4)"},
    };
    for (const Same& row : same) {
        NK_TRACE_ROW(row);
        const Outcome x = main(row.a), y = main(row.b);
        EXPECT_EQ(x.value, y.value) << toUtf8(row.a);
        EXPECT_EQ(x.errors, y.errors) << toUtf8(row.a);
    }
}

}  // namespace
}  // namespace nk::test
