// nkalo --plot from the outside: where the picture goes, the error label, usage errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/nkalo_process.h"

namespace nk::test {
namespace {

TEST(CliPlot, WritesThePictureToStandardOutput) {
    const auto r = nkalo({"--plot", "X^2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(r.out.find("</svg>"), std::string::npos);
    EXPECT_NE(r.out.find("xml:space=\"preserve\"> 10000</text>"), std::string::npos);
}

TEST(CliPlot, WritesThePictureToAFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("nkalo-plot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "x.svg").string();
    const auto r = nkalo({"--plot", "X", "--left", "-50", "--auto", "-o", file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    std::ifstream in(file);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find(">-50</text>"), std::string::npos);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(nkalo({"--plot", "X", "-o", "/nonexistent-folder/x.svg"}).status, 2);
}

TEST(CliPlot, TheErrorLabelGoesToStandardError) {
    const auto r = nkalo({"--plot", "2^X", "--top", "30000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "答えが表示範囲外です\r\n表示可能範囲は -30000から30000までの間です\n");
    EXPECT_NE(r.out.find("</svg>"), std::string::npos);  // the picture all the same
}

TEST(CliPlot, UsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--plot"},
                                                 {"--plot", "X", "--left"},
                                                 {"--plot", "X", "--zoom", "2"},
                                                 {"--plot", "X", "-o"}}) {
        const auto r = nkalo(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage: nkalo --plot"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace nk::test
