// Every observable output of the engine, the calculator window's rules and the
// graph window over a set of inputs, one block per input, so that two builds can
// be set side by side with diff: a change that should leave the outputs alone
// must leave this dump byte for byte as it was.
//   dump_outputs [--generated N] FILE_OR_FOLDER...
// Each input runs in a fresh engine on the recording platform: as a text of its
// own and inside CAL, as a calculation in the calculator window (the answer
// list, copying, putting back, the details, the function menu), and, when the
// graph target would take it, as a graph window's formula and ranges (every
// field, label, bar, mark drawn, dialog and message after the load, a full
// cycle of ticks, the auto-range and a redraw, and the console's picture).
// --generated N adds N inputs made from the fuzz dictionary and a few shapes
// of commands with outward effects.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/dump_support.h"

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int generated = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--generated" && i + 1 < argc) {
            generated = std::atoi(argv[++i]);
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_directory(a, ec)) {
            std::vector<std::string> in;
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file()) in.push_back(e.path().string());
            std::sort(in.begin(), in.end());
            files.insert(files.end(), in.begin(), in.end());
        } else {
            files.push_back(a);
        }
    }
    std::string out;
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        out = "==== " + std::filesystem::path(f).filename().string() + "\n";
        nk::dump::dumpInput(data, out);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    const std::vector<std::string> made = nk::dump::generatedInputs(generated);
    for (std::size_t i = 0; i < made.size(); ++i) {
        out = "==== generated " + std::to_string(i) + "\n";
        nk::dump::dumpInput(made[i], out);
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return 0;
}
