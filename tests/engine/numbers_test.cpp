#include <clocale>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "eval/numbers.h"

using nk::Text;

namespace {

struct NumberRow {
    double value;
    const char16_t* numberText;
    const char16_t* plain;
};

const NumberRow kNumberRows[] = {
    {3, u" 3", u"3"},
    {-2, u"-2", u"-2"},
    {0, u" 0", u"0"},
    {12.5, u" 12.5", u"12.5"},
    {0.5, u" .5", u"0.5"},
    {-0.25, u"-.25", u"-0.25"},
    {0.1 + 0.2, u" .3", u"0.3"},
    {1.0 / 3, u" .333333333333333", u"0.333333333333333"},
    {2.0 / 3, u" .666666666666667", u"0.666666666666667"},
    {0.0001, u" .0001", u"0.0001"},
    {0.00001, u" 1E-05", u"1E-05"},
    {-0.0000012345678, u"-1.2345678E-06", u"-1.2345678E-06"},
    {123456789012345.0, u" 123456789012345", u"123456789012345"},
    {1234567890123456.0, u" 1.23456789012346E+15", u"1.23456789012346E+15"},
    {1e15, u" 1E+15", u"1E+15"},
    {1.5e20, u" 1.5E+20", u"1.5E+20"},
    {1e300, u" 1E+300", u"1E+300"},
    {999999999999999.0, u" 999999999999999", u"999999999999999"},
    {9999999999999999.0, u" 1E+16", u"1E+16"},  // rounding carries into a new digit
    {0.000099999999999999999, u" .0001", u"0.0001"},
    {1e-300, u" 1E-300", u"1E-300"},
    {-1e100, u"-1E+100", u"-1E+100"},
    {100, u" 100", u"100"},
    {-0.0, u" 0", u"0"},
};

TEST(NumberText, TableOfValues) {
    for (const auto& r : kNumberRows) {
        EXPECT_EQ(nk::numberText(r.value), r.numberText) << r.value;
        EXPECT_EQ(nk::plainForm(r.value), r.plain) << r.value;
    }
}

TEST(NumberText, NonFiniteValuesGetADefinedText) {
    EXPECT_EQ(nk::numberText(std::nan("")), u" 0");
    EXPECT_EQ(nk::numberText(INFINITY), u" 1.79769313486232E+308");
    EXPECT_EQ(nk::numberText(-INFINITY), u"-1.79769313486232E+308");
}

TEST(ExpressionForm, WrapsAndRewritesExponents) {
    const struct {
        double v;
        const char16_t* expr;
    } rows[] = {{0.5, u"( .5)"},
                {-2, u"(-2)"},
                {1.5e20, u"( 1.5*10^(+20))"},
                {0.00001, u"( 1*10^(-05))"},
                {1e-20, u"( 1*10^(-20))"}};
    for (const auto& r : rows) EXPECT_EQ(nk::strCalValToExpr(r.v), r.expr) << r.v;
}

TEST(HumanForm, FromNumberTexts) {
    const struct {
        double v;
        const char16_t* human;
    } rows[] = {
        {3, u" 3"},
        {-3, u"-3"},
        {0.1 + 0.2, u" .3"},
        {1.0 / 3, u" .333333333333333"},
        {1e15, u" 1+10^15"},
        {1.5e20, u" 1.5+10^20"},
        {-1234567890123456.0, u"-1.23456789012346+10^15"},
        {999999999999999.0, u" 999999999999999"},
        {0.0001, u" .0001"},
        {0.00001, u" 1+10^(-05)"},
        {1.5e-7, u" 1.5+10^(-07)"},
        {1.0 / 70000, u" 0.0000142857142857143"},
        {-1.0 / 70000, u"-0.0000142857142857143"},
        {-0.0000012345678, u"-0.0000012345678"},
        {1.5e-20, u" 1.5+10^-20"},
        {1e-11, u" 1+10^-11"},
        {1e-10, u" 1+10^(-10)"},
        {1.0 / 3e10, u" 3.33333333333333+10^-11"},
    };
    for (const auto& r : rows) EXPECT_EQ(nk::strCalHumanWatchVal(nk::numberText(r.v)), r.human) << r.v;
}

TEST(HumanForm, OtherTexts) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } rows[] = {
        {u"abc", u"abc"},
        {u" 12.5", u" 12.5"},
        // A small "E+" exponent is written positionally, the point moved right.
        {u"1.2345E+2", u"123.45"},
        {u" 1.2345E+4", u" 12345"},
        {u"-1.2345E+3", u"-1234.5"},
        {u"-1.5E+3", u"-1.5+10^3"},  // exponent not below the digits: power form
        {u"E+", u"+10^"},
    };
    for (const auto& r : rows) EXPECT_EQ(nk::strCalHumanWatchVal(r.in), r.out) << nk::toUtf8(r.in);
}

TEST(LeadingValue, Table) {
    const struct {
        const char16_t* in;
        double v;
    } rows[] = {
        {u"", 0},         {u"abc", 0},       {u"12abc", 12},    {u"1 2", 12},     {u" \t\n-3", -3},
        {u"5.", 5},       {u".5", 0.5},      {u"1.2.3", 1.2},   {u"7\\2", 7},     {u"1=2", 1},
        {u"+4", 4},       {u"1e3", 1000},    {u"1D2", 100},     {u"2E-2x", 0.02}, {u"3E", 3},
        {u"3E+", 3},      {u"&H1F", 31},     {u"&hff", 255},    {u"&O17", 15},    {u"&o8", 0},
        {u"- 5", -5},     {u"1 e 2", 100},   {u"\r5", 0},       {u"１２", 0},     {u"--5", 0},
        {u"1E999", 1.7976931348623157e308},  {u"-1E999", -1.7976931348623157e308}, {u"1E-999", 0},
        {u"00012", 12},   {u"1E0005", 100000},
    };
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(nk::leadingValue(r.in), r.v) << nk::toUtf8(r.in);
}

std::u16string repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }

// The ends of the double range, and texts whose digits lie far from their value's order.
TEST(LeadingValue, RangeBoundaries) {
    const double kMax = 1.7976931348623157e308;
    const struct {
        std::u16string in;
        double v;
    } rows[] = {
        {u"4.9E-324", 4.9406564584124654e-324},
        {u"2.5E-324", 4.9406564584124654e-324},  // rounds up to the smallest subnormal
        {u"2E-324", 0},
        {u"2.2250738585072014E-308", 2.2250738585072014e-308},  // smallest normal
        {u"1E+308", 1e308},
        {u"1.7976931348623157E+308", kMax},
        {u"1.8E+308", kMax},
        {u"-1.8E+308", -kMax},
        // Underflow with no minus sign in sight: a long run of zeros after the point.
        {u"0." + repeat(u'0', 323) + u"49", 4.9406564584124654e-324},
        {u"0." + repeat(u'0', 323) + u"1", 0},
        {u"-0." + repeat(u'0', 400) + u"1", 0},
        {u"." + repeat(u'0', 399) + u"1E+400", 1},
        // 400-digit mantissas.
        {u"1" + repeat(u'0', 399), kMax},
        {u"1" + repeat(u'0', 399) + u"E-399", 1},
        {u"1" + repeat(u'0', 399) + u"E-398", 10},
        {u"0." + repeat(u'0', 399) + u"1E+300", 1e-100},
        {u"0." + repeat(u'0', 399) + u"1E+9", 0},
        // Exponents with leading zeros keep their digits.
        {u"1E000000000005", 100000},
        {u"1E-000000000005", 1e-5},
        {u"1E+0000000000000000000308", 1e308},
        {u"1E" + repeat(u'0', 1000) + u"2", 100},
        {u"1E00000000000", 1},
        {u"1E99999999999999999999", kMax},
        {u"1E-99999999999999999999", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(nk::leadingValue(r.in), r.v) << nk::toUtf8(r.in.substr(0, 40));
}

TEST(StrictValue, AcceptsOnlyOneWholeNumber) {
    const struct {
        const char16_t* in;
        std::optional<double> v;
    } rows[] = {
        {u"1", 1},     {u"  -2.5 ", -2.5}, {u"1e3", 1000}, {u"&H10", 16}, {u".5", 0.5}, {u"5.", 5},
        {u"", {}},     {u" ", {}},         {u"1x", {}},    {u"1 2", {}},  {u".", {}},   {u"-", {}},
        {u"1e", {}},   {u"\t1", {}},       {u"1.0", 1},    {u"+7", 7},
    };
    for (const auto& r : rows) {
        const auto got = nk::strictValue(r.in);
        ASSERT_EQ(got.has_value(), r.v.has_value()) << nk::toUtf8(r.in);
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *r.v) << nk::toUtf8(r.in);
        }
    }
}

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
    EXPECT_EQ(nk::round32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(nk::round32(NAN), std::nullopt);
    EXPECT_EQ(nk::round32(INFINITY), std::nullopt);
}

// Under a locale whose decimal separator is a comma the texts must not change.
TEST(Numbers, IndependentOfTheProcessLocale) {
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* n : names) {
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
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
