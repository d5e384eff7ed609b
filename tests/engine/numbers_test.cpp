/*
 * Checks both directions between doubles and text: writing a value as a number text, an expression
 * or a form for people, and reading a value back from lenient or strict input. Tables drive nearly
 * all of it, and a row holds an input beside its expected output, so a new case is a new row. Some
 * tests chain the two directions, feeding the text made from a value to the reader or to the form
 * for people. The rows crowd around the places where rules change: 15 digits, the subnormal
 * doubles, overflow and halves. One test changes the process-wide locale and has to put it back.
 */
#include "eval/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/row.h"

using nk::Text;

namespace {

// One value with both of its decimal texts. They differ only at the front: the number text keeps a
// sign place, blank when there is no minus, and drops the zero before the point, so 0.5 is " .5"
// in one and "0.5" in the other.
struct NumberRow {
    double value;
    const char16_t* numberText;
    const char16_t* plain;
    // Last and with a default, so that the rows need not give it.
    nk::test::RowAt at{};
};

// Values are rounded to 15 significant digits before the form is chosen: 0.1 + 0.2 loses its stray
// last bits and reads .3. Positional form runs from 0.0001 up to 999999999999999; 0.00001 and 1e15
// already take an exponent, of at least two digits. Negative zero loses its sign.
const NumberRow kNumberRows[] = {
    NumberRow{3, u" 3", u"3"},
    NumberRow{-2, u"-2", u"-2"},
    NumberRow{0, u" 0", u"0"},
    NumberRow{12.5, u" 12.5", u"12.5"},
    NumberRow{0.5, u" .5", u"0.5"},
    NumberRow{-0.25, u"-.25", u"-0.25"},
    NumberRow{0.1 + 0.2, u" .3", u"0.3"},
    NumberRow{1.0 / 3, u" .333333333333333", u"0.333333333333333"},
    NumberRow{2.0 / 3, u" .666666666666667", u"0.666666666666667"},
    NumberRow{0.0001, u" .0001", u"0.0001"},
    NumberRow{0.00001, u" 1E-05", u"1E-05"},
    NumberRow{-0.0000012345678, u"-1.2345678E-06", u"-1.2345678E-06"},
    NumberRow{123456789012345.0, u" 123456789012345", u"123456789012345"},
    NumberRow{1234567890123456.0, u" 1.23456789012346E+15", u"1.23456789012346E+15"},
    NumberRow{1e15, u" 1E+15", u"1E+15"},
    NumberRow{1.5e20, u" 1.5E+20", u"1.5E+20"},
    NumberRow{1e300, u" 1E+300", u"1E+300"},
    NumberRow{999999999999999.0, u" 999999999999999", u"999999999999999"},
    NumberRow{9999999999999999.0, u" 1E+16", u"1E+16"},  // rounding carries into a new digit
    NumberRow{0.000099999999999999999, u" .0001", u"0.0001"},
    NumberRow{1e-300, u" 1E-300", u"1E-300"},
    NumberRow{-1e100, u"-1E+100", u"-1E+100"},
    NumberRow{100, u" 100", u"100"},
    NumberRow{-0.0, u" 0", u"0"},
    // the ends of the range: below the normal doubles only the digits down to
    // the 10^-324 place, which is where the smallest double holds its one
    NumberRow{2.00613230533130582e-308, u" 2.00613230533131E-308", u"2.00613230533131E-308"},
    NumberRow{1e-320, u" 1E-320", u"1E-320"},
    NumberRow{1.23456789e-315, u" 1.234567891E-315", u"1.234567891E-315"},
    NumberRow{4.19955798965060e-322, u" 4.2E-322", u"4.2E-322"},
    NumberRow{-4.94065645841246544e-324, u"-5E-324", u"-5E-324"},
    NumberRow{9.88131291682493088e-324, u" 1E-323", u"1E-323"},
    // the largest double's 15 digits rounded up would read past it
    NumberRow{1.7976931348623157e308, u" 1.79769313486231E+308", u"1.79769313486231E+308"},
    NumberRow{-1.797693134862315e308, u"-1.79769313486231E+308", u"-1.79769313486231E+308"},
    NumberRow{1.79769313486231e308, u" 1.79769313486231E+308", u"1.79769313486231E+308"},
};

TEST(NumberText, TableOfValues) {
    for (const auto& r : kNumberRows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(nk::numberText(r.value), r.numberText) << r.value;
        EXPECT_EQ(nk::plainForm(r.value), r.plain) << r.value;
    }
}

// An infinity shares its text with the largest finite double, and a NaN shares that of zero, so
// the text alone no longer tells them apart. In return, it stays a number that can be read back.
TEST(NumberText, NonFiniteValuesGetADefinedText) {
    EXPECT_EQ(nk::numberText(std::nan("")), u" 0");
    EXPECT_EQ(nk::numberText(HUGE_VAL), u" 1.79769313486231E+308");
    EXPECT_EQ(nk::numberText(-HUGE_VAL), u"-1.79769313486231E+308");
}

// Every number text, the ends of the range included, reads back as a double,
// and as the same one where a double below the normal ones holds 15 digits or fewer.
TEST(NumberText, ReadsBack) {
    // The third and fourth values are the smallest normal double and the subnormal just below it.
    const double values[] = {1.7976931348623157e308,
                             -1.797693134862315e308,
                             2.2250738585072014e-308,
                             2.2250738585072009e-308,
                             1e-310,
                             4.2e-322,
                             1.23456789e-315,
                             4.94065645841246544e-324};
    for (const double v : values) {
        const Text t = nk::numberText(v);
        const double back = nk::leadingValue(t);
        EXPECT_TRUE(std::isfinite(back)) << v;
        // Below 1e-309 the digits down to the 10^-324 place number 15 at most, and neighbouring
        // doubles lie about 4.9 such places apart, so the text singles out one double. Above it,
        // cutting to 15 digits loses a little, which the relative tolerance of 1e-14 allows for.
        if (std::fabs(v) < 1e-309)
            EXPECT_EQ(back, v) << nk::toUtf8(t);
        else
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << nk::toUtf8(t);
    }
}

// 10^n is the double "1En" reads: the compiler's literals are read correctly rounded.
TEST(PowerOfTen, IsTheDoubleItsTextReads) {
    struct Row {
        int n;
        double v;
        nk::test::RowAt at{};
    };
    // 10^22 is the last power of ten a double holds exactly, so 10^23 is the first that has to be
    // rounded. At the low end 1e-323 is two steps of the smallest double, while 1e-324 is less
    // than half a step and becomes 0.
    const Row rows[] = {
        Row{0, 1},          Row{1, 10},        Row{22, 1e22},     Row{23, 1e23},
        Row{126, 1e126},    Row{-5, 1e-5},     Row{-126, 1e-126}, Row{308, 1e308},
        Row{-307, 1e-307},  Row{-308, 1e-308}, Row{-323, 1e-323}, Row{-324, 0},
        Row{309, HUGE_VAL}, Row{-400, 0},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(nk::powerOfTen(r.n), r.v) << r.n;
    }
    // every one in range against the C library's reading of the same text
    for (int n = -323; n <= 308; ++n) {
        // The text has no decimal separator, so the C library's reading of it does not depend on
        // the locale's.
        const std::string text = "1e" + std::to_string(n);
        EXPECT_EQ(nk::powerOfTen(n), std::strtod(text.c_str(), nullptr)) << n;
    }
}

// The number text is put in parentheses with its sign place kept, and an exponent E-05 becomes
// *10^(-05), its sign and padding zero unchanged.
TEST(ExpressionForm, WrapsAndRewritesExponents) {
    struct Row {
        double v;
        const char16_t* expr;
        nk::test::RowAt at{};
    };
    // For the divided rows the exponent is raised by 20 and 10^(20) divides it away again: -322
    // becomes -302. Written directly, 10^(-322) would be rounded to 20 steps of the smallest
    // double, and 4.2 times that gives 84 steps, where the value itself is 85.
    const Row rows[] = {
        Row{0.5, u"( .5)"},
        Row{-2, u"(-2)"},
        Row{1.5e20, u"( 1.5*10^(+20))"},
        Row{0.00001, u"( 1*10^(-05))"},
        Row{1e-20, u"( 1*10^(-20))"},
        Row{1e-307, u"( 1*10^(-307))"},
        // a power of ten below the normal doubles has lost digits: a normal one
        // divides them down
        Row{2.00613230533130582e-308, u"( 2.00613230533131*10^(-288)/10^(20))"},
        Row{-4.2e-322, u"(-4.2*10^(-302)/10^(20))"},
        Row{1.7976931348623157e308, u"( 1.79769313486231*10^(+308))"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(nk::strCalValToExpr(r.v), r.expr) << r.v;
    }
}

// The "+" before 10^ joins mantissa and power and does not add: " 1.5+10^20" stands for 1.5E+20,
// so this form is not one to calculate with.
TEST(HumanForm, FromNumberTexts) {
    struct Row {
        double v;
        const char16_t* human;
        nk::test::RowAt at{};
    };
    // With a small negative exponent the length of the mantissa decides. 1.42857142857143E-05 has
    // its point moved five places left and gains a leading "0.", while 1.5E-07 is too short and
    // takes the power form. From -11 on even 15 digits stay in power form, and the parentheses
    // around the exponent go.
    const Row rows[] = {
        Row{3, u" 3"},
        Row{-3, u"-3"},
        Row{0.1 + 0.2, u" .3"},
        Row{1.0 / 3, u" .333333333333333"},
        Row{1e15, u" 1+10^15"},
        Row{1.5e20, u" 1.5+10^20"},
        Row{-1234567890123456.0, u"-1.23456789012346+10^15"},
        Row{999999999999999.0, u" 999999999999999"},
        Row{0.0001, u" .0001"},
        Row{0.00001, u" 1+10^(-05)"},
        Row{1.5e-7, u" 1.5+10^(-07)"},
        Row{1.0 / 70000, u" 0.0000142857142857143"},
        Row{-1.0 / 70000, u"-0.0000142857142857143"},
        Row{-0.0000012345678, u"-0.0000012345678"},
        Row{1.5e-20, u" 1.5+10^-20"},
        Row{1e-11, u" 1+10^-11"},
        Row{1e-10, u" 1+10^(-10)"},
        Row{1.0 / 3e10, u" 3.33333333333333+10^-11"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(nk::strCalHumanWatchVal(nk::numberText(r.v)), r.human) << r.v;
    }
}

// These texts are written by hand because numberText gives no exponent as small as E+2. A text
// without an exponent passes through unchanged, and a bare "E+" is still rewritten.
TEST(HumanForm, OtherTexts) {
    struct Row {
        const char16_t* in;
        const char16_t* out;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"abc", u"abc"},
        Row{u" 12.5", u" 12.5"},
        // A small "E+" exponent is written positionally, the point moved right.
        Row{u"1.2345E+2", u"123.45"},
        Row{u" 1.2345E+4", u" 12345"},
        Row{u"-1.2345E+3", u"-1234.5"},
        Row{u"-1.5E+3", u"-1.5+10^3"},  // exponent not below the digits: power form
        Row{u"E+", u"+10^"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(nk::strCalHumanWatchVal(r.in), r.out) << nk::toUtf8(r.in);
    }
}

// The reader takes the longest start that makes a number and gives 0 when there is none. Blanks,
// tabs and line feeds are skipped even between digits, so "1 2" is 12, but a carriage return ends
// the reading. D works like E, an exponent without digits is ignored, and &H and &O start
// hexadecimal and octal.
TEST(LeadingValue, Table) {
    struct Row {
        const char16_t* in;
        double v;
        nk::test::RowAt at{};
    };
    // clang-format off
    const Row rows[] = {
        Row{u"", 0},         Row{u"abc", 0},       Row{u"12abc", 12},    Row{u"1 2", 12},     Row{u" \t\n-3", -3},
        Row{u"5.", 5},       Row{u".5", 0.5},      Row{u"1.2.3", 1.2},   Row{u"7\\2", 7},     Row{u"1=2", 1},
        Row{u"+4", 4},       Row{u"1e3", 1000},    Row{u"1D2", 100},     Row{u"2E-2x", 0.02}, Row{u"3E", 3},
        Row{u"3E+", 3},      Row{u"&H1F", 31},     Row{u"&hff", 255},    Row{u"&O17", 15},    Row{u"&o8", 0},
        Row{u"- 5", -5},     Row{u"1 e 2", 100},   Row{u"\r5", 0},       Row{u"１２", 0},     Row{u"--5", 0},
        Row{u"1E999", 1.7976931348623157e308},  Row{u"-1E999", -1.7976931348623157e308}, Row{u"1E-999", 0},
        Row{u"00012", 12},   Row{u"1E0005", 100000},
    };
    // clang-format on
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_DOUBLE_EQ(nk::leadingValue(r.in), r.v) << nk::toUtf8(r.in);
    }
}

std::u16string repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }

// The ends of the double range, and texts whose digits lie far from their value's order.
TEST(LeadingValue, RangeBoundaries) {
    const double kMax = 1.7976931348623157e308;
    struct Row {
        // Owns its characters: the rows join pieces at run time, and a pointer into such a
        // temporary would dangle.
        std::u16string in;
        double v;
        nk::test::RowAt at{};
    };
    // The place of the digits and the exponent have to be combined before the range is judged. In
    // "0.", 399 zeros, "1E+300" the digit stands at 10^-400, which alone would be 0, yet the value
    // is 1e-100. Likewise 1 with 399 zeros is beyond the range until E-399 brings it back to 1.
    // What is still too large becomes the largest double with its sign, not an infinity.
    const Row rows[] = {
        Row{u"4.9E-324", 4.9406564584124654e-324},
        Row{u"2.5E-324", 4.9406564584124654e-324},  // rounds up to the smallest subnormal
        Row{u"2E-324", 0},
        Row{u"2.2250738585072014E-308", 2.2250738585072014e-308},  // smallest normal
        Row{u"1E+308", 1e308},
        Row{u"1.7976931348623157E+308", kMax},
        Row{u"1.8E+308", kMax},
        Row{u"-1.8E+308", -kMax},
        // Underflow with no minus sign in sight: a long run of zeros after the point.
        Row{u"0." + repeat(u'0', 323) + u"49", 4.9406564584124654e-324},
        Row{u"0." + repeat(u'0', 323) + u"1", 0},
        Row{u"-0." + repeat(u'0', 400) + u"1", 0},
        Row{u"." + repeat(u'0', 399) + u"1E+400", 1},
        // 400-digit mantissas.
        Row{u"1" + repeat(u'0', 399), kMax},
        Row{u"1" + repeat(u'0', 399) + u"E-399", 1},
        Row{u"1" + repeat(u'0', 399) + u"E-398", 10},
        Row{u"0." + repeat(u'0', 399) + u"1E+300", 1e-100},
        Row{u"0." + repeat(u'0', 399) + u"1E+9", 0},
        // Whole numbers on both sides of 15 digits, the most that are summed exactly.
        Row{u"999999999999999", 999999999999999.0},
        Row{u"-123456789012345x", -123456789012345.0},
        Row{u"1 2345 6789 0123 45", 123456789012345.0},
        Row{u"9007199254740993", 9007199254740992.0},  // 2^53 + 1 rounds to even
        Row{u"12345678901234567890", 12345678901234567890.0},
        // Exponents with leading zeros keep their digits.
        Row{u"1E000000000005", 100000},
        Row{u"1E-000000000005", 1e-5},
        Row{u"1E+0000000000000000000308", 1e308},
        Row{u"1E" + repeat(u'0', 1000) + u"2", 100},
        Row{u"1E00000000000", 1},
        Row{u"1E99999999999999999999", kMax},
        Row{u"1E-99999999999999999999", 0},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        // An exact comparison, unlike the table above, so an error in the last bit fails. It takes
        // -0.0 and 0.0 as equal, which leaves the sign of an underflowed zero open.
        EXPECT_EQ(nk::leadingValue(r.in), r.v) << nk::toUtf8(r.in.substr(0, 40));
    }
}

// Unlike leadingValue, a leftover character, an inner blank or an unfinished exponent refuses the
// whole text. Spaces around the number are accepted, a tab is not.
TEST(StrictValue, AcceptsOnlyOneWholeNumber) {
    struct Row {
        const char16_t* in;
        // Empty where the text has to be refused, which keeps a refusal apart from a value of 0.
        std::optional<double> v;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"1", 1},    Row{u"  -2.5 ", -2.5}, Row{u"1e3", 1000}, Row{u"&H10", 16},
        Row{u".5", 0.5}, Row{u"5.", 5},         Row{u"", {}},      Row{u" ", {}},
        Row{u"1x", {}},  Row{u"1 2", {}},       Row{u".", {}},     Row{u"-", {}},
        Row{u"1e", {}},  Row{u"\t1", {}},       Row{u"1.0", 1},    Row{u"+7", 7},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        const auto got = nk::strictValue(r.in);
        // Fatal on purpose: past this line both sides hold a value or neither does, so reading
        // *r.v below is valid.
        ASSERT_EQ(got.has_value(), r.v.has_value()) << nk::toUtf8(r.in);
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *r.v) << nk::toUtf8(r.in);
        }
    }
}

// The range is judged after rounding: 32767.5 goes to the even 32768 and is refused, while
// -32768.5 goes to the even -32768 and still fits.
TEST(Rounding, HalvesToEvenAndWidthLimits) {
    EXPECT_EQ(nk::round16(2.5), 2);
    EXPECT_EQ(nk::round16(3.5), 4);
    EXPECT_EQ(nk::round16(7.5), 8);
    EXPECT_EQ(nk::round16(6.5), 6);
    EXPECT_EQ(nk::round16(-2.5), -2);
    EXPECT_EQ(nk::round16(-3.5), -4);
    EXPECT_EQ(nk::round16(2.4999), 2);
    EXPECT_EQ(nk::round16(32767.4), 32767);
    EXPECT_EQ(nk::round16(32767.5), std::nullopt);
    EXPECT_EQ(nk::round16(-32768.5), -32768);
    EXPECT_EQ(nk::round16(-32769), std::nullopt);
    EXPECT_EQ(nk::round32(2147483647.0), 2147483647);
    EXPECT_EQ(nk::round32(2147483647.5), std::nullopt);
    // Written as a difference because 2147483648 does not fit in an int, and negating it would
    // give a wider type.
    EXPECT_EQ(nk::round32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(nk::round32(std::nan("")), std::nullopt);
    EXPECT_EQ(nk::round32(HUGE_VAL), std::nullopt);
}

// Under a locale whose decimal separator is a comma the texts must not change.
TEST(Numbers, IndependentOfTheProcessLocale) {
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"};
    // A null name only asks for the current locale. The answer is copied because later setlocale
    // calls may overwrite the returned string.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* n : names) {
        // A failed call returns null and leaves the locale as it was, so the next name can be
        // tried, and the skip below has nothing to restore.
        if (std::setlocale(LC_ALL, n)) {
            found = n;
            break;
        }
    }
    if (!found) GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(nk::numberText(12.5), u" 12.5");
    EXPECT_EQ(nk::numberText(1.5e20), u" 1.5E+20");
    EXPECT_DOUBLE_EQ(nk::leadingValue(u"1.25"), 1.25);
    EXPECT_EQ(nk::strictValue(u"2.5"), 2.5);
    // The checks above are non-fatal, so this line is reached even when one fails; a fatal one
    // would return early and leave the comma locale to later tests.
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
