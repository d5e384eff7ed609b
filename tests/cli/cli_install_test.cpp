// The installed layout: programs in their private folder with links in bin/, the
// help documents in share/ with links in the programs' folder, and a program
// started through its link still finds the documents; and what a configured
// build folder holds for the package and the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Installs the build tree anew for each test under a temporary prefix. `cmake --install` only
// copies what is already built, so the build must be complete before these tests run.
class Installed : public ::testing::Test {
  protected:
    fs::path prefix;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "pokoran-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        prefix = tmpl;
        const auto r =
            nk::test::runProcess({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", prefix.string()});
        // A fatal failure here skips the test body, while TearDown still removes the prefix.
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    void TearDown() override {
        std::error_code ec;
        // Links are removed as links, without following them.
        fs::remove_all(prefix, ec);
    }
};

TEST_F(Installed, ProgramsLiveInTheirFolderAndBinHoldsLinks) {
    const fs::path folder = prefix / "lib" / "pokoran";
    const fs::path shared = prefix / "share" / "pokoran";
    for (const char* doc : {"mokuhelp.html", "readme.txt"}) {
        // The same on every architecture: under share/, linked from the programs' folder.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / doc))) << doc;
        ASSERT_TRUE(fs::is_symlink(folder / doc)) << doc;
        EXPECT_TRUE(fs::read_symlink(folder / doc).is_relative()) << doc;
        EXPECT_TRUE(fs::equivalent(folder / doc, shared / doc)) << doc;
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
    // The modules nkalo loads when it needs them: the PNG writer, the line editor.
    for (const char* module : {"nkalo_png.so", "nkalo_edit.so"})
        EXPECT_TRUE(fs::is_regular_file(folder / "modules" / module)) << module;
    const fs::path desktop = prefix / "share" / "applications" / "pokoran.desktop";
    EXPECT_EQ(fs::exists(desktop), POKORAN_GUI) << desktop;
    EXPECT_EQ(
        fs::exists(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "pokoran.svg"),
        POKORAN_GUI);
}

TEST_F(Installed, ProgramStartedThroughItsLinkFindsItsDocuments) {
    // Started by the path in bin/, so the program has to follow its link to learn its real folder.
    const nk::test::NkaloCall installed{.program = (prefix / "bin" / "nkalo").string()};
    const auto path = nk::test::nkalo({"-e", "[GET/NKALO/BASE.PATH]"}, installed);
    // The folder must be lib/pokoran, not bin, and end in a slash, since the next command appends
    // the file name directly to it.
    EXPECT_EQ(path.out, (prefix / "lib" / "pokoran").string() + "/\n") << path.err;
    const auto help =
        nk::test::nkalo({"-e", "[HIDE/FILEEXIST/[GET/NKALO/BASE.PATH]mokuhelp.html]"}, installed);
    EXPECT_EQ(help.out, "True\n") << help.err;
}

// A Release build (the package's) takes Debian's hardening flags; the others,
// the sanitizer build among them, keep their own.
TEST(Build, ReleaseTakesDebiansHardeningFlags) {
    // The expected flags are Debian's, so a system without the tool that supplies them skips the
    // test.
    if (!fs::exists("/usr/bin/dpkg-buildflags"))
        GTEST_SKIP() << "dpkg-buildflags is not installed (dpkg-dev)";
    std::string tmpl = (fs::temp_directory_path() / "pokoran-release-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    // Only configures, without compiling: the flags can already be read from the files CMake
    // generates. Tests and GUI are switched off to keep the tree small.
    const auto configure = [&](const std::string& type, const fs::path& at) {
        return nk::test::runProcess({CMAKE_EXE, "-S", SOURCE_DIR, "-B", at.string(), "-G", "Ninja",
                                     "-DCMAKE_BUILD_TYPE=" + type, "-DPOKORAN_BUILD_TESTS=OFF",
                                     "-DPOKORAN_BUILD_GUI=OFF"});
    };
    const auto release = configure("Release", dir / "release");
    ASSERT_EQ(release.status, 0) << release.err;
    // The compile commands hold the compiler's flags but no link steps, so the linker's flags are
    // looked up in build.ninja.
    const std::string commands = nk::test::fileBytes(dir / "release" / "compile_commands.json");
    const std::string ninja = nk::test::fileBytes(dir / "release" / "build.ninja");
    for (const char* flag : {"-D_FORTIFY_SOURCE=2", "-fstack-protector-strong"})
        EXPECT_NE(commands.find(flag), std::string::npos) << flag;
    for (const char* flag : {"-Wl,-z,relro", "-Wl,-z,now"})
        EXPECT_NE(ninja.find(flag), std::string::npos) << flag;
    EXPECT_NE(ninja.find("-pie"), std::string::npos);

    // A folder of its own keeps the Release run's cached settings out of this one.
    const auto other = configure("RelWithDebInfo", dir / "other");
    ASSERT_EQ(other.status, 0) << other.err;
    // Searched without a value, so that any level of the macro would be noticed.
    EXPECT_EQ(nk::test::fileBytes(dir / "other" / "compile_commands.json").find("_FORTIFY_SOURCE"),
              std::string::npos);
    // No fixture cleans up for this test, so it removes its folder itself.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A build folder of one test, configured without tests and without the GUI.
class Configured : public ::testing::Test {
  protected:
    nk::test::ProcessResult configure(const std::string& folder,
                                      const std::vector<std::string>& options = {},
                                      const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{CMAKE_EXE,
                                      "-S",
                                      SOURCE_DIR,
                                      "-B",
                                      (dir / folder).string(),
                                      "-G",
                                      "Ninja",
                                      "-DPOKORAN_BUILD_TESTS=OFF",
                                      "-DPOKORAN_BUILD_GUI=OFF"};
        argv.insert(argv.end(), options.begin(), options.end());
        return nk::test::runProcess(argv, "", env);
    }
    std::string changelog(const std::string& folder) {
        return nk::test::runProcess(
                   {"/bin/gzip", "-dc", (dir / folder / "debian-doc" / "changelog.gz").string()})
            .out;
    }
    nk::test::TempFolder dir{"pokoran-configure"};
};

// The package's changelog is dated by the sources, not by the build: two builds
// of one commit make the same package.
TEST_F(Configured, ThePackagesChangelogIsDatedByTheSources) {
    const auto epoch = configure("epoch", {}, {"SOURCE_DATE_EPOCH=1700000000"});
    ASSERT_EQ(epoch.status, 0) << epoch.err;
    EXPECT_NE(changelog("epoch").find("  Tue, 14 Nov 2023 22:13:20 +0000"), std::string::npos)
        << changelog("epoch");

    const auto commit = nk::test::runProcess(
        {"/usr/bin/git", "-C", SOURCE_DIR, "log", "-1", "--format=%ct"}, "", {"SOURCE_DATE_EPOCH"});
    if (commit.status != 0) GTEST_SKIP() << "the sources have no history: " << commit.err;
    const auto date = nk::test::runProcess(
        {"/usr/bin/date", "-u", "-d", "@" + commit.out.substr(0, commit.out.find('\n')),
         "+%a, %d %b %Y %H:%M:%S +0000"},
        "", {"LC_ALL=C"});
    for (const char* folder : {"first", "second"}) {
        const auto r = configure(folder, {}, {"SOURCE_DATE_EPOCH"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(changelog(folder).find("  " + date.out.substr(0, date.out.find('\n'))),
                  std::string::npos)
            << changelog(folder);
    }
    EXPECT_EQ(nk::test::fileBytes(dir / "first" / "debian-doc" / "changelog.gz"),
              nk::test::fileBytes(dir / "second" / "debian-doc" / "changelog.gz"));
}

// Without a working gzip there is no changelog and no manual page: no package.
TEST_F(Configured, APackageWithoutItsCompressedFilesIsNotMade) {
    const auto r = configure("nogzip", {"-DGZIP=/bin/false"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("could not compress"), std::string::npos) << r.err;
}

// The WebAssembly suites are built from GoogleTest's sources; without them the
// build says so instead of leaving the suites out.
TEST_F(Configured, TheWebAssemblySuitesWithoutGoogleTestStopTheBuild) {
    const std::string toolchain = "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake";
    if (!fs::exists(toolchain)) GTEST_SKIP() << "emscripten is not installed";
    const fs::path none = dir / "no-googletest";
    fs::create_directories(none);
    const auto r = nk::test::runProcess(
        {CMAKE_EXE, "-S", SOURCE_DIR, "-B", (dir / "web").string(), "-G", "Ninja", "--toolchain",
         toolchain, "-DCMAKE_BUILD_TYPE=Release", "-DPOKORAN_GTEST_SOURCE_DIR=" + none.string()},
        "", {"NODE_PATH=/usr/share/nodejs"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("The WebAssembly suites need GoogleTest's sources"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("-DPOKORAN_BUILD_TESTS=OFF"), std::string::npos) << r.err;
}

}  // namespace
