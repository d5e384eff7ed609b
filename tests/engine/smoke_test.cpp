#include <gtest/gtest.h>

#include "interp/engine.h"
#include "tests/support/fake_platform.h"

TEST(Smoke, PlainTextPassesThrough) {
    nk::test::FakePlatform p;
    nk::Engine e(p);
    nk::Text report;
    EXPECT_EQ(e.strNkaloMain(u"abc", report), u"abc");
}
