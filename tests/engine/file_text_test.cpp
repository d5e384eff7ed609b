// Decoding a file's bytes when the C library lacks its Shift_JIS converter.
#include "base/file_text.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "tests/support/nkalo_test.h"

namespace {
// The converter cannot be removed from the system under test, so this program
// takes the C library's iconv_open over and fails it on request.
bool noConverter = false;
}  // namespace

extern "C" iconv_t iconv_open(const char* tocode, const char* fromcode) {
    if (noConverter) {
        errno = EINVAL;  // what glibc answers for an encoding it has no module for
        return reinterpret_cast<iconv_t>(-1);
    }
    using Open = iconv_t (*)(const char*, const char*);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "iconv_open"));
    return real(tocode, fromcode);
}

namespace nk::test {
namespace {

const std::string kShiftJis = "\x93\xFA\x96\x7B";  // 日本

class NoShiftJisConverter : public EngineTest {
  protected:
    void SetUp() override { noConverter = true; }
    void TearDown() override { noConverter = false; }
};

TEST_F(NoShiftJisConverter, DecodingSaysWhatIsMissing) {
    std::string reason;
    EXPECT_EQ(decodeFileText(kShiftJis, &reason), std::nullopt);
    EXPECT_EQ(reason,
              std::string("no Shift_JIS (CP932) converter: iconv_open: ") + std::strerror(EINVAL));
    EXPECT_EQ(decodeFileText(kShiftJis), std::nullopt);  // the reason is optional
    // UTF-8 needs no converter.
    reason.clear();
    EXPECT_EQ(decodeFileText("\xE6\x97\xA5\n", &reason), std::optional<Text>(u"日"));
    EXPECT_EQ(reason, "");
}

// The commands keep their numbered read failure, with the path.
TEST_F(NoShiftJisConverter, FileAndRunGiveError36) {
    platform.writeFile("sjis.txt", kShiftJis);
    platform.writeFile("utf8.txt", "[CAL/1+2]");
    for (const Text command : {u"FILE", u"RUN"}) {
        SCOPED_TRACE(toUtf8(command));
        const RunResult r = run(u"[" + command + u"/sjis.txt]");
        EXPECT_EQ(r.errors, std::vector<int>{36});
        EXPECT_NE(r.report.find(u"(sjis.txt)"), Text::npos) << toUtf8(r.report);
        EXPECT_EQ(r.text, u"");
        EXPECT_TRUE(run(u"[" + command + u"/utf8.txt]").errors.empty());
    }
}

}  // namespace
}  // namespace nk::test
