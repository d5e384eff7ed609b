#pragma once
// File services shared by every Linux platform (console, Qt, tests): plain POSIX
// calls, no shell anywhere.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nk::posix {

bool exists(const std::string& path);
std::optional<std::uint64_t> size(const std::string& path);
// An ordinary file of at most kMaxFileBytes; reason, when given, receives why it failed.
ReadStatus read(const std::string& path, std::string& bytes, std::string* reason = nullptr);
std::vector<std::string> listFiles(const std::string& pattern);
// Starts `program path` detached, through exec and never a shell; false when the
// path does not exist, the program could not be started or it failed within the
// grace period (still running then counts as success).
bool openWith(const std::string& program, const std::string& path,
              std::chrono::milliseconds grace = std::chrono::milliseconds(1000));
// Looks a program up on PATH; empty when it is not there.
std::string findOnPath(const std::string& program);
// Folder of the running executable, without a final "/".
std::string executableFolder();

}  // namespace nk::posix

namespace nk {

// The file services of every Linux platform; a subclass may map paths first.
class PosixFilePlatform : public Platform {
public:
    bool fileExists(const Text& path) override { return posix::exists(osPath(path)); }
    std::optional<std::uint64_t> fileSize(const Text& path) override { return posix::size(osPath(path)); }
    ReadStatus readFile(const Text& path, std::string& bytes) override {
        return posix::read(osPath(path), bytes);
    }
    std::vector<Text> listFiles(const Text& pattern) override;
    std::uint64_t clockSeed() override;

protected:
    virtual std::string osPath(const Text& path) const { return toUtf8(path); }
};

// The build's own settings (title, company, version) with the given program folder.
BuildSettings buildSettings(const Text& programFolder);

}  // namespace nk
