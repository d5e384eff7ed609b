// nkalo: runs NKALO text without any window.
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "interp/engine.h"
#include "platform/console/console_platform.h"

namespace {

const char* kUsage =
    "usage: nkalo [-e TEXT]...     run each TEXT (one run each, one engine)\n"
    "       nkalo FILE             run the file's text as one run\n"
    "       nkalo                  read runs from standard input, one per line\n";

// One run; true when it reported an error.
bool runOnce(nk::Engine& engine, const nk::Text& text) {
    nk::Text report;
    const nk::Text result = engine.strNkaloMain(text, report);
    if (!report.empty()) {
        std::cerr << nk::toUtf8(report) << "\n" << std::flush;
        return true;
    }
    std::cout << nk::toUtf8(result) << "\n" << std::flush;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    nk::ConsolePlatform platform;
    nk::Engine engine(platform);

    std::vector<std::string> runs;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-e") {
            if (i + 1 >= argc) {
                std::cerr << kUsage;
                return 2;
            }
            runs.push_back(argv[++i]);
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "nkalo: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (file.empty() && runs.empty()) {
            file = a;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (!file.empty() && !runs.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    bool failed = false;
    if (!runs.empty()) {
        for (const auto& r : runs) failed |= runOnce(engine, nk::fromUtf8(r));
        return failed ? 1 : 0;
    }
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "nkalo: cannot read " << file << "\n";
            return 2;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        return runOnce(engine, nk::fromUtf8(bytes)) ? 1 : 0;
    }
    const bool interactive = ::isatty(0);
    std::string line;
    for (;;) {
        if (interactive) std::cerr << "nkalo> " << std::flush;
        if (!std::getline(std::cin, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (interactive && line == "exit") break;
        failed |= runOnce(engine, nk::fromUtf8(line));
    }
    if (interactive) std::cerr << "\n";
    return failed ? 1 : 0;
}
