// What nkalo says of itself: its version and licence, the same words the window
// program and the licence file use.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/nkalo_process.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

TEST(CliVersion, VersionNamesTheProgramItsVersionAndItsLicence) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"-e", "[VER]", "--version"}}) {
        const ProcessResult r = nkalo(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "nkalo (ぽこらんvev) 1.3.0");
        EXPECT_NE(r.out.find("\nNKALO 0.04\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("MIT License"), std::string::npos) << r.out;
    }
    // The copyright line is the licence file's.
    const ProcessResult r = nkalo({"--version"});
    const std::string licence = nk::test::fileBytes(SOURCE_DIR "/LICENSE");
    const std::size_t at = r.out.find("Copyright (c) ");
    ASSERT_NE(at, std::string::npos);
    const std::string copyright = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(licence.find("MIT License\n\n" + copyright + "\n"), std::string::npos) << copyright;
    EXPECT_NE(nk::test::fileBytes(SOURCE_DIR "/data/debian/copyright").find("License: Expat"),
              std::string::npos);
}

TEST(CliVersion, HelpNamesVersion) {
    const ProcessResult r = nkalo({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace nk::test
