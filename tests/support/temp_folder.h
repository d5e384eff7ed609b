#pragma once
// A folder of a test's own in the temporary folder, removed with all it holds
// when the test is done.
#include <filesystem>

namespace nk::test {

class TempFolder {
  public:
    // Throws when the folder cannot be made: the test must not run elsewhere.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace nk::test
