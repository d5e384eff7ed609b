// The installed layout: programs and help documents in the private folder, links
// in bin/, and a program started through its link still finds the documents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/nkalo_process.h"

namespace {

namespace fs = std::filesystem;

class Installed : public ::testing::Test {
  protected:
    fs::path prefix;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pokoran-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        prefix = tmpl;
        const auto r =
            nk::test::runProcess({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(prefix, ec);
    }
};

TEST_F(Installed, ProgramsLiveInTheirFolderAndBinHoldsLinks) {
    const fs::path folder = prefix / "lib" / "pokoran";
    for (const char* doc : {"mokuhelp.html", "readme.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / doc)) << doc;
        EXPECT_FALSE(fs::exists(prefix / "bin" / doc)) << doc << " does not belong in bin/";
    }
    for (const char* program : {"nkalo", "pokoran"}) {
        const fs::path link = prefix / "bin" / program;
        // The window program, its desktop entry and its icons come with the GUI build only.
        if (std::string(program) == "pokoran" && !POKORAN_GUI) {
            EXPECT_FALSE(fs::exists(folder / program));
            EXPECT_FALSE(fs::exists(link));
            continue;
        }
        ASSERT_TRUE(fs::is_symlink(link)) << program;
        EXPECT_TRUE(fs::read_symlink(link).is_relative()) << "the prefix may move";
        EXPECT_TRUE(fs::equivalent(link, folder / program)) << program;
    }
    const fs::path desktop = prefix / "share" / "applications" / "pokoran.desktop";
    EXPECT_EQ(fs::exists(desktop), POKORAN_GUI) << desktop;
    EXPECT_EQ(
        fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "pokoran.svg"),
        POKORAN_GUI);
}

TEST_F(Installed, ProgramStartedThroughItsLinkFindsItsDocuments) {
    const nk::test::NkaloCall installed{.program = (prefix / "bin" / "nkalo").string()};
    const auto path = nk::test::nkalo({"-e", "[GET/NKALO/BASE.PATH]"}, installed);
    EXPECT_EQ(path.out, (prefix / "lib" / "pokoran").string() + "/\n") << path.err;
    const auto help =
        nk::test::nkalo({"-e", "[HIDE/FILEEXIST/[GET/NKALO/BASE.PATH]mokuhelp.html]"}, installed);
    EXPECT_EQ(help.out, "True\n") << help.err;
}

}  // namespace
