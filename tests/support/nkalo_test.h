#pragma once
// A fresh engine on a recording platform, and a helper to run texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/vocabulary.h"
#include "interp/engine.h"
#include "tests/support/fake_platform.h"

namespace nk::test {

// The engine inside, made with the language as the programs make it.
class TestEngine : public Engine {
  public:
    explicit TestEngine(Platform& platform, const Limits& limits = {})
        : Engine(platform, nkaloLanguage(), limits) {}
};

class EngineTest : public ::testing::Test {
  protected:
    FakePlatform platform;
    TestEngine engine{platform};

    RunResult run(const Text& text) { return engine.run(text); }
};

}  // namespace nk::test
