#pragma once
// A folder of one test's own under the system's temporary folder, with a name
// no other test or run shares; removed with all it holds when the test ends.
#include <filesystem>
#include <string>

namespace nk::test {

class TempFolder {
  public:
    // The folder's name starts with `prefix`; throws when it cannot be made.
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

}  // namespace nk::test
