/*
 * Runs the public engine end to end: plain text comes back unchanged, an unknown command fails
 * with error 5, and 1+2 evaluates to 3.
 */
#include <gtest/gtest.h>

#include "nkalo/nkalo.h"
#include "tests/support/fake_platform.h"

// The engine as the programs see it.
TEST(Smoke, PlainTextPassesThrough) {
    nk::test::FakePlatform p;
    nk::Nkalo e(p);
    EXPECT_EQ(e.run(u"abc").text, u"abc");
    const nk::RunResult r = e.run(u"[NOSUCH]");
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errors, std::vector<int>{5});
    EXPECT_EQ(e.evaluate(u"1+2").value, 3);
}
