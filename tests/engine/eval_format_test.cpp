// Number-format patterns of "CalFormat".
#include <gtest/gtest.h>

#include "eval/format.h"
#include "tests/support/repeat.h"
#include "tests/support/row.h"

namespace nk {
namespace {

using test::repeat;

// Shared by the short and the long patterns; the texts are owned strings because the long ones are
// built at run time.
struct FormatRow {
    double value;
    Text pattern, expected;
    nk::test::RowAt at{};
};

// Rounding works on the 15-digit decimal, not on the binary value: 1.005 is stored slightly below
// itself, yet reads as 1.00500000000000 and gives 1.01. A carry can move the exponent, as 99999
// under "0.0E+0" becomes 10.0E+4 and is written 1.0E+5. A negative value that rounds to zero loses
// its sign.
TEST(EvalFormat, Patterns) {
    // A negative section supplies its own sign, so -5 under "0;(0)" gives "(5)"; if that section
    // is empty, the first one is used with a minus. Each comma right before the point or the end
    // divides by 1000: "0,," turns 1234567 into 1.234567, shown as 1.
    const FormatRow rows[] = {
        FormatRow{2.0 / 3, u"0.00", u"0.67"},
        FormatRow{1234567, u"#,##0", u"1,234,567"},
        FormatRow{0.25, u"0%", u"25%"},
        FormatRow{1234.5, u"#,##0.00", u"1,234.50"},
        FormatRow{1.5e20, u"#,##0", u"150,000,000,000,000,000,000"},
        FormatRow{1234567890, u"#,0", u"1,234,567,890"},  // the surplus digits grouped too
        FormatRow{12, u"0,000,000", u"0,000,012"},
        FormatRow{0.5, u"#.00", u".50"},
        FormatRow{0.5, u"0.00", u"0.50"},
        FormatRow{5, u"000", u"005"},
        FormatRow{0, u"#", u""},
        FormatRow{0.5, u"#", u"1"},
        FormatRow{1234.5678, u"0", u"1235"},
        // the point stays when no digit follows it
        FormatRow{1, u"0.##", u"1."},
        FormatRow{1.5, u"0.##", u"1.5"},
        FormatRow{1.25, u"0.0#", u"1.25"},
        FormatRow{1.2, u"0.0#", u"1.2"},
        // halves away from zero, on the value's 15 significant digits
        FormatRow{2.5, u"0", u"3"},
        FormatRow{-2.5, u"0", u"-3"},
        FormatRow{1.005, u"0.00", u"1.01"},
        FormatRow{999.996, u"0.00", u"1000.00"},
        FormatRow{-0.001, u"0.00", u"0.00"},
        FormatRow{1e20, u"0", u"100000000000000000000"},
        // exponents
        FormatRow{12345, u"0.00E+00", u"1.23E+04"},
        FormatRow{12345, u"00.00E+00", u"12.35E+03"},
        FormatRow{0.00012, u"0.0E-00", u"1.2E-04"},
        FormatRow{12345, u"0.0E-0", u"1.2E4"},
        FormatRow{99999, u"0.0E+0", u"1.0E+5"},
        FormatRow{0, u"0.00E+00", u"0.00E+00"},
        // commas before the point scale by 1000
        FormatRow{1234567, u"#,##0,", u"1,235"},
        FormatRow{1234567, u"0,,", u"1"},
        // literal text
        FormatRow{5, u"$0.00", u"$5.00"},
        FormatRow{-5, u"$0", u"-$5"},
        FormatRow{5, u"\"Total: \"0", u"Total: 5"},
        FormatRow{5, u"0\\%", u"5%"},
        FormatRow{123, u"0-0-0", u"1-2-3"},
        FormatRow{5, u"円0", u"円5"},
        FormatRow{5, u"abc", u"abc"},
        // sections: positive; negative; zero
        FormatRow{-5, u"0", u"-5"},
        FormatRow{-5, u"0;(0)", u"(5)"},
        FormatRow{5, u"0;(0)", u"5"},
        FormatRow{0, u"0;(0)", u"0"},
        FormatRow{0, u"0;(0);\"zero\"", u"zero"},
        FormatRow{-5, u"0;;\"zero\"", u"-5"},
        FormatRow{5, u";", u"5"},
    };
    for (const FormatRow& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(toUtf8(formatPattern(r.value, r.pattern)), toUtf8(r.expected))
            << r.value << " with " << toUtf8(r.pattern);
    }
}

// Long runs of one placeholder, and runs that alternate, give what the short
// patterns do, digit for digit.
TEST(EvalFormat, LongPatterns) {
    // Fifteen digits are all a value yields. Places beyond them print nothing for "#" and a zero
    // for "0", hence 2000 zeros in the pattern give 15 threes and 1985 zeros.
    const Text thirds = u"0.333333333333333";
    // In the alternating runs each placeholder acts by itself: for 0.5 the first place takes the
    // 5, and after it every "0" prints a zero while every "#" is skipped. "#0" twenty times
    // therefore leaves 20 zeros, "0#" twenty times only 19.
    const FormatRow rows[] = {
        FormatRow{1.0 / 3, u"0." + repeat(u"#", 32000), thirds},
        FormatRow{1.0 / 3, u"0." + repeat(u"0", 2000), thirds + repeat(u"0", 1985)},
        FormatRow{0.5, u"0." + repeat(u"#0", 20), u"0.5" + repeat(u"0", 20)},
        FormatRow{0.5, u"0." + repeat(u"0#", 20), u"0.5" + repeat(u"0", 19)},
        FormatRow{5, repeat(u"0", 1000), repeat(u"0", 999) + u"5"},
        FormatRow{1234567, u"#," + repeat(u"#", 1000) + u"0", u"1,234,567"},
        FormatRow{-1234567, repeat(u"#", 500) + u"," + repeat(u"0", 10), u"-0,001,234,567"},
        FormatRow{12345, u"0." + repeat(u"0", 100) + u"E+000",
                  u"1.2345" + repeat(u"0", 96) + u"E+004"},
        FormatRow{12345, u"0.0E+" + repeat(u"0", 50), u"1.2E+" + repeat(u"0", 49) + u"4"},
        FormatRow{5, u"0" + repeat(u"\\x\"y\"", 1000), u"5" + repeat(u"xy", 1000)},
        FormatRow{0, u"0;(0);" + repeat(u"#", 300) + u"0.0", u"0.0"},
        FormatRow{-2, u"0;" + repeat(u"-", 400) + u"0", repeat(u"-", 400) + u"2"},
    };
    for (const FormatRow& r : rows) {
        NK_TRACE_ROW(r);
        // Prints the pattern's length, since the longest has 32,002 characters.
        EXPECT_EQ(toUtf8(formatPattern(r.value, r.pattern)), toUtf8(r.expected))
            << r.value << " with a pattern of " << r.pattern.size() << " characters";
    }
}

// The plan kept between calls belongs to its pattern alone, even one of the
// same length.
TEST(EvalFormat, AKeptPlanIsMadeAgainForAnotherPattern) {
    // Starts empty and is handed to every call below, so each call meets the plan left by the one
    // before.
    std::shared_ptr<const FormatPlan> plan;
    EXPECT_EQ(formatPattern(1.25, u"0.00", &plan), u"1.25");
    EXPECT_EQ(formatPattern(1.25, u"0.#0", &plan), u"1.25");
    // A plan kept from "0.#0" would print 1.20 here, because its last place is a required zero.
    EXPECT_EQ(formatPattern(1.2, u"0.0#", &plan), u"1.2");
    // Now the reverse: the plan of "0.0#" would drop the final zero and print 1.2.
    EXPECT_EQ(formatPattern(1.2, u"0.00", &plan), u"1.20");
    // The same pattern again, where the kept plan still fits and must give the same text.
    EXPECT_EQ(formatPattern(1.2, u"0.00", &plan), u"1.20");
}

}  // namespace
}  // namespace nk
