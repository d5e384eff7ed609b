#pragma once
// A folder of one test's own under the system's temporary folder, with a name
// no other test or run shares; removed with all it holds when the test ends.
// And a file's bytes read whole, as tests read back what a program wrote.
#include <filesystem>
#include <string>

namespace nk::test {

class TempFolder {
  public:
    // The folder's name starts with `prefix`; throws when it cannot be made
    // (a build without exceptions stops there).
    explicit TempFolder(const std::string& prefix = "nkalo-test");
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

// The file's bytes; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& file);

}  // namespace nk::test
