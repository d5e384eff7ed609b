#pragma once
// A fresh engine on a recording platform, and helpers to run texts and read the
// error numbers of a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/engine.h"
#include "tests/support/fake_platform.h"

namespace nk::test {

// The numbers of every "エラー番号 N：" line, in order.
std::vector<int> errorNumbers(const Text& errText);

struct RunResult {
    Text result;
    Text report;
    std::vector<int> errors;
};

class EngineTest : public ::testing::Test {
  protected:
    FakePlatform platform;
    Engine engine{platform};

    RunResult run(const Text& text) {
        RunResult r;
        r.result = engine.strNkaloMain(text, r.report);
        r.errors = errorNumbers(r.report);
        return r;
    }
};

}  // namespace nk::test
