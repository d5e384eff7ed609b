// The manual pages, English and Japanese, name every option the programs list in
// their usage, the keys and the history file, and render without warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/nkalo_process.h"

namespace nk::test {
namespace {

namespace fs = std::filesystem;

// A page's text with roff's escaped minus as the plain one it prints.
std::string page(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR "/data/") + name, std::ios::binary);
    std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t p = s.find("\\-"); p != std::string::npos; p = s.find("\\-", p)) s.erase(p, 1);
    return s;
}

// The options a usage text lists: every word that starts with "-".
std::set<std::string> optionsOf(const std::string& usage) {
    static const std::regex option(R"((^|[\s\[|])(--?[a-z]+))");
    std::set<std::string> out;
    for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it)
        out.insert((*it)[2]);
    return out;
}

TEST(ManualPages, NkaloNamesEveryOptionTheKeysAndTheHistory) {
    const ProcessResult help = nkalo({"--help"});
    const ProcessResult plot = nkalo({"--plot"});  // without a formula: its usage
    std::set<std::string> options = optionsOf(help.out);
    options.merge(optionsOf(plot.err));
    for (const char* must : {"--plot", "--left", "--width", "--top", "--bottom", "--auto", "-o",
                             "--version", "-e", "-c"})
        EXPECT_TRUE(options.count(must)) << must << " is missing from the usage itself";
    for (const char* name : {"nkalo.1", "nkalo.ja.1"}) {
        SCOPED_TRACE(name);
        const std::string text = page(name);
        for (const std::string& o : options) EXPECT_NE(text.find(o), std::string::npos) << o;
        for (const char* thing : {"Ctrl-R", "Ctrl-C", "Ctrl-D", "editrc", "pokoran/history",
                                  "XDG_STATE_HOME", "/usr/share/pokoran/mokuhelp.html"})
            EXPECT_NE(text.find(thing), std::string::npos) << thing;
    }
}

TEST(ManualPages, PokoranNamesItsOptionsAndKeys) {
    for (const char* name : {"pokoran.1", "pokoran.ja.1"}) {
        SCOPED_TRACE(name);
        const std::string text = page(name);
        for (const char* thing :
             {"--help", "--version", "-platform", "-style", "Ctrl+G", "F1", "Ctrl+Q", "Shift+F10",
              "Escape", "/usr/share/pokoran/mokuhelp.html"})
            EXPECT_NE(text.find(thing), std::string::npos) << thing;
    }
}

// man's own check, as a package's lint runs it; long Japanese lines that it cannot
// break or adjust are how such text is set, not faults.
TEST(ManualPages, RenderWithoutWarnings) {
    if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
    for (const char* name : {"nkalo.1", "nkalo.ja.1", "pokoran.1", "pokoran.ja.1"}) {
        SCOPED_TRACE(name);
        const ProcessResult r =
            runProcess({"/usr/bin/man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                        std::string(SOURCE_DIR "/data/") + name},
                       "", {"LC_ALL=C.UTF-8", "MANROFFSEQ=", "MANWIDTH=80"});
        EXPECT_EQ(r.status, 0) << r.err;
        std::string rest;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            if (line.find("can't break line") == std::string::npos &&
                line.find("cannot adjust line") == std::string::npos)
                rest += line + "\n";
        EXPECT_EQ(rest, "");
    }
}

}  // namespace
}  // namespace nk::test
