#pragma once
// What every Linux platform (console, Qt, tests) takes alike from the operating
// system: files, the clock's seed and the program search; a subclass may map paths first.
#include "platform/posix/posix_files.h"

namespace nk {

class PosixPlatform : public Platform {
  public:
    bool fileExists(const Text& path) override { return posix::exists(osPath(path)); }
    std::optional<std::uint64_t> fileSize(const Text& path) override {
        return posix::size(osPath(path));
    }
    ReadStatus readFile(const Text& path, std::string& bytes) override {
        return posix::read(osPath(path), bytes);
    }
    std::vector<Text> listFiles(const Text& pattern) override;
    std::uint64_t clockSeed() override;
    Text findProgram(const Text& name) override;

  protected:
    virtual std::string osPath(const Text& path) const { return toUtf8(path); }
};

}  // namespace nk
