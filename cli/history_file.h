#pragma once
// The interactive calculator's history between sessions: one entered line per
// line of an ordinary file (UTF-8), the newest kLines kept. Each line is added
// to what the file holds when it is entered, under a lock, so sessions at once
// keep each other's lines and a terminal that closes loses nothing; the file
// is replaced as a whole, so a full disk leaves it as it was.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace nkalo {

class HistoryFile {
  public:
    static constexpr std::size_t kLines = 1000;
    // Longer lines (a pasted text) are recalled in their session but stay out
    // of the file, which every entered line rewrites.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // Of a larger file only the newest part is read.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    // `path` empty: no file. Warnings (each said once) go to `warn`.
    HistoryFile(std::string path, std::ostream& warn);

    // The lines of the file, oldest first. Anything but an ordinary file (or a
    // link to one) is left alone: one warning, and the session keeps no file.
    std::vector<std::string> load();
    // Adds an entered line. A failed save keeps the old file, says so once and
    // tries the line again with the next one.
    void add(const std::string& line);

    // The lines of a file's bytes: plain lines, or the line editor's own format
    // (a first line "_HiStOrY_V2_", then each line in vis(3) form).
    static std::vector<std::string> parse(const std::string& bytes);

  private:
    enum class Found { Nothing, File, Other };
    Found look();
    bool read(std::vector<std::string>& lines);
    void leaveAlone();

    std::string path_;
    std::ostream& warn_;
    bool off_ = false;
    bool saidSaveFailed_ = false;
    std::vector<std::string> unsaved_;
};

}  // namespace nkalo
