// Files replaced whole (the pictures of nkalo --plot, the console's history) in
// a process with other threads: a new file takes the mode the umask gives it,
// and no other thread's file ever goes without the umask meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/posix_files.h"
#include "tests/support/temp_folder.h"

namespace nk::test {
namespace {

namespace fs = std::filesystem;

// The process's umask for one test.
class Umask {
  public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t old_;
};

mode_t modeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ReplaceFile, NewFilesTakeTheUmaskAndOtherThreadsKeepIt) {
    TempFolder dir;
    const Umask mask(027);
    std::atomic<bool> stop{false};
    std::atomic<int> created{0}, withoutMask{0};
    // Other threads of the window program, making files of their own meanwhile.
    auto makeFiles = [&](int k) {
        const std::string file = (dir / ("other" + std::to_string(k))).string();
        while (!stop) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0640) ++withoutMask;
            ++created;
            ::close(fd);
            ::unlink(file.c_str());
        }
    };
    std::vector<std::thread> others;
    for (int k = 0; k < 6; ++k) others.emplace_back(makeFiles, k);
    std::string reason;
    bool allSaved = true;
    for (int i = 0; i < 2000 && withoutMask == 0; ++i) {
        const fs::path file = dir / ("picture" + std::to_string(i % 4));
        fs::remove(file);
        allSaved &= posix::replaceFile(file.string(), "picture", &reason, 0666);
        allSaved &= modeOf(file) == 0640;
    }
    stop = true;
    for (std::thread& t : others) t.join();
    EXPECT_TRUE(allSaved) << reason;
    EXPECT_GT(created, 0);
    EXPECT_EQ(withoutMask, 0) << "of " << created << " files the other threads made";
}

TEST(ReplaceFile, AnOldFileKeepsItsModeWhateverTheUmask) {
    TempFolder dir;
    const Umask mask(077);
    const fs::path file = dir / "x";
    ASSERT_TRUE(posix::replaceFile(file.string(), "one", nullptr, 0644));
    EXPECT_EQ(modeOf(file), 0600u);
    fs::permissions(file, fs::perms(0664));
    ASSERT_TRUE(posix::replaceFile(file.string(), "two", nullptr, 0600));
    EXPECT_EQ(modeOf(file), 0664u);
    EXPECT_EQ(fileBytes(file), "two");
}

}  // namespace
}  // namespace nk::test
