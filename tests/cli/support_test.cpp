// The test support itself: a fixture that cannot set itself up must say so
// rather than let the tests run somewhere else or pass on nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/fake_platform.h"
#include "tests/support/process.h"

namespace {
// fork() cannot be made to fail for root by a limit, so this program takes it
// over and fails it on request.
bool forkFails = false;
}  // namespace

extern "C" pid_t fork() noexcept {
    if (forkFails) {
        errno = EAGAIN;
        return -1;
    }
    using Fork = pid_t (*)();
    static const Fork real = reinterpret_cast<Fork>(::dlsym(RTLD_NEXT, "fork"));
    return real();
}

namespace nk::test {
namespace {

TEST(TestSupport, ProcessThatCannotStartIsNoSuccess) {
    forkFails = true;
    const ProcessResult r = runProcess({"/bin/true"});
    forkFails = false;
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.err, "runProcess: fork: Resource temporarily unavailable");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(runProcess({"/bin/true"}).status, 0);
}

// TMPDIR for one test, put back afterwards.
class TmpDirScope {
  public:
    explicit TmpDirScope(const char* dir) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", dir, 1);
    }
    ~TmpDirScope() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TmpDirScope(const TmpDirScope&) = delete;
    TmpDirScope& operator=(const TmpDirScope&) = delete;

  private:
    std::optional<std::string> old_;
};

TEST(TestSupport, FakePlatformWithoutItsFolderFailsLoudly) {
    TmpDirScope tmp("/proc");  // a folder where not even root makes folders
    try {
        FakePlatform p;
        ADD_FAILURE() << "made " << p.root;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/proc/nkalo-test-"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace nk::test
