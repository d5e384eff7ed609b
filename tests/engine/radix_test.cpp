/*
 * Runs radix commands through the engine and checks what they leave in the text, in message boxes
 * and in the error list. The HEX and OCT commands put their digits into the output; the 進数 command
 * shows its value in a box and contributes empty text. Both groups feed a table of rows through
 * one parameterized test, with further cases for details a row cannot hold. Error numbers are
 * compared as a list, so their count and order matter too.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

struct RadixRow {
    const char16_t* input;
    const char16_t* result;
    std::vector<int> errors;
    RowAt at{};
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row's namespace;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const RadixRow& r, std::ostream* os) { *os << toUtf8(r.input); }

// EngineTest is already a fixture, so the parameter comes in through the interface alone;
// TestWithParam would add a second Test base.
class HexOct : public EngineTest, public ::testing::WithParamInterface<RadixRow> {};

TEST_P(HexOct, GivesDigitsOrError) {
    const RadixRow& row = GetParam();
    NK_TRACE_ROW(row);
    const RunResult o = run(row.input);
    EXPECT_EQ(toUtf8(o.text), toUtf8(row.result)) << toUtf8(row.input);
    EXPECT_EQ(o.errors, row.errors) << toUtf8(row.input);
}

// The value is rounded half to even, then written as 32-bit two's complement: -2.5 becomes -2 and
// so FFFFFFFE. The range check follows the rounding, which is why 2147483647.5 fails as
// 2147483648. The leading blank belongs to the result, as "a Ab" shows.
const RadixRow kHexOctRows[] = {
    RadixRow{u"[HEX/255]", u" FF", {}},
    RadixRow{u"[16進/255]", u" FF", {}},
    RadixRow{u"[16進数/255]", u" FF", {}},
    RadixRow{u"[ hex /255]", u" FF", {}},
    RadixRow{u"[HEX/2.5]", u" 2", {}},
    RadixRow{u"[HEX/3.5]", u" 4", {}},
    RadixRow{u"[HEX/0]", u" 0", {}},
    // strict value exactly 1: the digit, not empty text
    RadixRow{u"[HEX/1]", u" 1", {}},
    RadixRow{u"[HEX/ 1 ]", u" 1", {}},
    RadixRow{u"[OCT/1]", u" 1", {}},
    RadixRow{u"[HEX/1.0]", u" 1", {}},
    RadixRow{u"[HEX/-1]", u" FFFFFFFF", {}},
    RadixRow{u"[HEX/-2.5]", u" FFFFFFFE", {}},
    RadixRow{u"[HEX/2147483647]", u" 7FFFFFFF", {}},
    RadixRow{u"[HEX/-2147483648]", u" 80000000", {}},
    RadixRow{u"[HEX/&H1f]", u" 1F", {}},
    RadixRow{u"[HEX/48879]", u" BEEF", {}},
    // no strict value: the leading number counts
    RadixRow{u"[HEX/]", u" 0", {}},
    RadixRow{u"[HEX/12abc]", u" C", {}},
    RadixRow{u"[HEX/abc]", u" 0", {}},
    // beyond 32 bits
    RadixRow{u"[HEX/2147483648]", u"", {37}},
    RadixRow{u"[HEX/2147483647.5]", u"", {37}},
    RadixRow{u"[HEX/-2147483649]", u"", {37}},
    RadixRow{u"[OCT/1E300]", u"", {37}},
    RadixRow{u"[OCT/8]", u" 10", {}},
    RadixRow{u"[OCT/0]", u" 0", {}},
    RadixRow{u"[8進数/-1]", u" 37777777777", {}},
    RadixRow{u"[OCT/-2147483648]", u" 20000000000", {}},
    RadixRow{u"[OCT/2147483647]", u" 17777777777", {}},
    RadixRow{u"a[HEX/10]b", u"a Ab", {}},
};
INSTANTIATE_TEST_SUITE_P(Rows, HexOct, ::testing::ValuesIn(kHexOctRows));

using HexOctCases = EngineTest;

TEST_F(HexOctCases, OutOfRangeNamesTheWord) {
    const RunResult o = run(u"[HEX/9999999999][MSG/not shown]");
    EXPECT_NE(
        o.report.find(
            u"エラー番号 37：nKalo.strSinsuu                   :進数変換できません(9999999999)"),
        Text::npos)
        << toUtf8(o.report);
    // The error ends the run, so the MSG command after it does not get its turn.
    EXPECT_TRUE(platform.messages.empty());
}

// An empty shown text still means that a box appears, as for a command without a numeral; that
// differs from nullopt.
struct SinsuuRow {
    const char16_t* input;
    std::optional<Text> shown;  // nullopt: no message box
    std::vector<int> errors;
    RowAt at{};
};
void PrintTo(const SinsuuRow& r, std::ostream* os) { *os << toUtf8(r.input); }

class Sinsuu : public EngineTest, public ::testing::WithParamInterface<SinsuuRow> {};

TEST_P(Sinsuu, ShowsValueAndGivesEmptyText) {
    const SinsuuRow& row = GetParam();
    NK_TRACE_ROW(row);
    const RunResult o = run(Text(u"<") + row.input + u">");
    EXPECT_EQ(o.errors, row.errors) << toUtf8(row.input);
    // The markers show that the command adds nothing between them, and that an error empties the
    // whole output, text before the command included.
    EXPECT_EQ(toUtf8(o.text), row.errors.empty() ? "<>" : "") << toUtf8(row.input);
    if (row.shown) {
        ASSERT_EQ(platform.messages.size(), 1u) << toUtf8(row.input);
        EXPECT_EQ(toUtf8(platform.messages[0].text), toUtf8(*row.shown)) << toUtf8(row.input);
        EXPECT_EQ(toUtf8(platform.messages[0].caption), toUtf8(platform.build.title));
    } else {
        EXPECT_TRUE(platform.messages.empty()) << toUtf8(row.input);
    }
}

// Without a radix word, or with a blank one, radix 8 applies: 17 is 1*8+7 = 15, and 19 is 8+9 =
// 17. A character read as 0 still takes up a place, so "1:" is 8. In "777//2" the numeral is 511,
// shown as nine binary ones.
const SinsuuRow kSinsuuRows[] = {
    SinsuuRow{u"[進数/17]", u"15", {}},
    SinsuuRow{u"[進数/17.9]", u"15", {}},
    SinsuuRow{u"[進数/B]", u"11", {}},
    SinsuuRow{u"[進数/Z]", u"35", {}},
    SinsuuRow{u"[進数/10]", u"8", {}},
    SinsuuRow{u"[進数/0]", u"0", {}},
    SinsuuRow{u"[進数]", u"", {}},
    SinsuuRow{u"[進数/.5]", u"", {}},
    // digits beyond the radix still count at their own value
    SinsuuRow{u"[進数/19]", u"17", {}},
    // blank, sign, ":" and non-ASCII characters read as 0
    SinsuuRow{u"[進数/ 17]", u"15", {}},
    SinsuuRow{u"[進数/-17]", u"15", {}},
    SinsuuRow{u"[進数/1:]", u"8", {}},
    SinsuuRow{u"[進数/１7]", u"7", {}},
    // above "Z": error 37 for each such character, the rest is still shown
    SinsuuRow{u"[進数/1a]", u"8", {37}},
    SinsuuRow{u"[進数/a1a]", u"8", {37, 37}},
    SinsuuRow{u"[進数/1^]", u"8", {37}},
    // the running total keeps 15 significant digits
    SinsuuRow{u"[進数/100000000000000000000]", u"1.15292150460685E+18", {}},
    // radix words: numeral's radix, then the shown value's radix
    SinsuuRow{u"[進数/FF/16]", u"255", {}},
    SinsuuRow{u"[進数/255/10/16]", u"FF", {}},
    SinsuuRow{u"[進数/777//2]", u"111111111", {}},
    SinsuuRow{u"[進数/10/2]", u"2", {}},
    SinsuuRow{u"[進数/10/36]", u"36", {}},
    SinsuuRow{u"[進数/Z/36/36]", u"Z", {}},
    SinsuuRow{u"[進数/17/8/10]", u"15", {}},
    SinsuuRow{u"[進数/0/8/16]", u"0", {}},
    SinsuuRow{u"[進数//8/16]", u"", {}},
    SinsuuRow{u"[進数/17/ 16 ]", u"23", {}},
    SinsuuRow{u"[進数/17/ / ]", u"15", {}},
    SinsuuRow{u"[進数/17/1]", std::nullopt, {37}},
    SinsuuRow{u"[進数/17/37]", std::nullopt, {37}},
    SinsuuRow{u"[進数/17//abc]", std::nullopt, {37}},
    SinsuuRow{u"[進数/17/99999]", std::nullopt, {37}},
};
INSTANTIATE_TEST_SUITE_P(Rows, Sinsuu, ::testing::ValuesIn(kSinsuuRows));

using SinsuuCases = EngineTest;

TEST_F(SinsuuCases, TotalBeyondDoublesIsError37) {
    // In radix 8 this numeral is 8^400 = 2^1200, past the double limit near 2^1024.
    const Text numeral = u"1" + Text(400, u'0');
    const RunResult o = run(u"[進数/" + numeral + u"]");
    EXPECT_EQ(o.errors, std::vector<int>{37});
    EXPECT_NE(o.report.find(u"(" + numeral + u")"), Text::npos);
    EXPECT_TRUE(platform.messages.empty());
}

// The place values of the first zeros are infinite as doubles, and zero times infinity is NaN. A
// zero digit therefore must not bring its power into the total.
TEST_F(SinsuuCases, LeadingZerosAddNothingEvenWhereThePowerOverflows) {
    const RunResult o = run(u"[進数/" + Text(400, u'0') + u"17]");
    EXPECT_TRUE(o.errors.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(toUtf8(platform.messages[0].text), "15");
}

TEST_F(SinsuuCases, CaptionIsTheTitleNotSoftname) {
    run(u"[SET/NKALO/SOFTNAME/other][進数/7]");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(toUtf8(platform.messages[0].caption), toUtf8(platform.build.title));
}

}  // namespace
}  // namespace nk::test
