#pragma once
// The interactive calculator's history between sessions: one entered line per
// line of an ordinary file (UTF-8), the newest kLines kept. Each line is added
// to what the file holds when it is entered, under a lock, so sessions at once
// keep each other's lines and a terminal that closes loses nothing; the file
// is replaced as a whole, so a full disk leaves it as it was.
#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace nkalo {

// Where the history file lives: `file`, in folders that may be made below
// `root`, which must exist already (the home, not a folder above it).
struct HistoryPlace {
    std::string file, root;
};

// How long an entered line waits for another session's lock before it is kept
// for the next save, and how long the session's end waits for it.
struct HistoryWaits {
    std::chrono::milliseconds line{1000}, end{10000};
};

class HistoryFile {
  public:
    static constexpr std::size_t kLines = 1000;
    // Longer lines (a pasted text) are recalled in their session but stay out
    // of the file, which every entered line rewrites.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // Of a larger file only the newest part is read.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    using Place = HistoryPlace;
    // $XDG_STATE_HOME/pokoran/history (XDG_STATE_HOME may be made), else
    // ~/.local/state/pokoran/history (below the home); no file without either.
    static Place placeFromEnvironment();

    using Waits = HistoryWaits;

    // `place.file` empty: no file. Warnings (each said once) go to `warn`.
    HistoryFile(Place place, std::ostream& warn, Waits waits = {});
    // The end of the session: lines still unsaved wait for the lock once more.
    ~HistoryFile();
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    // The lines of the file, oldest first, with bytes that are not UTF-8 read
    // as U+FFFD. Anything but an ordinary file (or a link to one) is left alone:
    // one warning, and the session keeps no file; so is a file whose home is
    // not there.
    std::vector<std::string> load();
    // Adds an entered line. A save that fails keeps the old file, says so once
    // and tries the line again with the next one; so does a save that finds
    // the file locked by another session for longer than `waits.line`, but
    // silently.
    void add(const std::string& line);
    // Saves what is unsaved, waiting up to `waits.end` for the lock, and says
    // how many lines are lost when that is not enough. The destructor does it too.
    void close();

    // The lines of a file's bytes: plain lines, or the line editor's own format
    // (a first line "_HiStOrY_V2_", then each line in vis(3) form).
    static std::vector<std::string> parse(const std::string& bytes);

  private:
    enum class Found { Nothing, File, Other };
    Found look();
    bool read(std::vector<std::string>& lines);
    void leaveAlone(const std::string& why);
    void makeFolders();
    // False when the lock stayed with another session for `wait`.
    bool save(std::chrono::milliseconds wait);

    Place place_;
    std::ostream& warn_;
    Waits waits_;
    bool off_ = false;
    bool saidSaveFailed_ = false;
    std::vector<std::string> unsaved_;
};

}  // namespace nkalo
