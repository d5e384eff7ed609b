#pragma once
// One fake platform for a whole fuzz session: its temporary folder costs more
// than a run.
#include "tests/support/fake_platform.h"

namespace nk::fuzz {

// Drops what a run left in the platform, buffers included: the next run starts
// from the same platform (a clipboard kept from an earlier input would make a
// finding depend on it), nothing grows over a long session, and each run frees
// what it allocated, so libFuzzer has no reason to run it again to look for a leak.
inline void endRun(test::FakePlatform& p) {
    p.openResult = false;
    p.answers = {};
    p.messages = {};
    p.prompts = {};
    p.printed = {};
    p.opened = {};
    p.searched = {};
    p.clipboard = Text();
}

// Ends the run however the target returns.
struct EndRun {
    explicit EndRun(test::FakePlatform& p) : platform(p) {}
    test::FakePlatform& platform;
    EndRun(const EndRun&) = delete;
    EndRun& operator=(const EndRun&) = delete;
    ~EndRun() { endRun(platform); }
};

}  // namespace nk::fuzz
