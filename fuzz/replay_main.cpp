// Runs a fuzz target's inputs without libFuzzer, in whatever build it is compiled
// in (Release above all), each in a fresh child process, and prints the wall time
// and peak resident memory of each: what a user would meet with that input.
//   replay_TARGET FILE_OR_FOLDER...
// Prints "seconds megabytes status path" per input, then the slowest and the
// largest. Exits 1 when an input ended abnormally (signal or non-zero status).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/posix/process_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// The structure-aware mutator calls libFuzzer's own; replaying never mutates.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t*, std::size_t size, std::size_t) {
    return size;
}

namespace {

struct Measured {
    double seconds = 0;
    double megabytes = 0;
    int status = 0;  // wait status
    std::string path;
};

bool runOne(const std::string& path, Measured& m) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string data((std::istreambuf_iterator<char>(in)), {});
    std::fflush(nullptr);  // the child's exit must not write the lines printed so far again
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        // A full exit: the targets' session platforms remove their folders.
        std::exit(0);
    }
    rusage usage{};
    int status = 0;
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) return false;
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    m.status = status;
    m.path = path;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    nk::posix::keepLargeBlocksInHeap();  // as the programs do
    struct Input {
        std::string path;
        bool listed;  // found in a folder, not named
    };
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
                if (entry.is_regular_file(ec)) inputs.push_back({entry.path().string(), true});
        } else {
            inputs.push_back({argv[i], false});
        }
    }
    Measured slowest, largest;
    int abnormal = 0, unreadable = 0;
    for (const auto& [path, listed] : inputs) {
        Measured m;
        if (!runOne(path, m)) {
            // A running fuzzer replaces corpus files by smaller ones as it goes.
            std::error_code ec;
            if (listed && !std::filesystem::exists(path, ec)) continue;
            std::fprintf(stderr, "cannot run %s\n", path.c_str());
            ++unreadable;
            continue;
        }
        const bool normal = WIFEXITED(m.status) && WEXITSTATUS(m.status) == 0;
        if (!normal) ++abnormal;
        std::printf("%.3f %.1f %s %s\n", m.seconds, m.megabytes, normal ? "ok" : "FAILED",
                    path.c_str());
        if (m.seconds > slowest.seconds) slowest = m;
        if (m.megabytes > largest.megabytes) largest = m;
    }
    std::printf("inputs: %zu, failed: %d, unreadable: %d\n", inputs.size(), abnormal, unreadable);
    std::printf("slowest: %.3f s %s\n", slowest.seconds, slowest.path.c_str());
    std::printf("largest: %.1f MB %s\n", largest.megabytes, largest.path.c_str());
    return abnormal != 0 || unreadable != 0 ? 1 : 0;
}
