#pragma once
// A desktop of the test's own for the program as a user meets it: an X server
// (Xvfb) on a display it picks itself, the openbox window manager, a session
// bus with the accessibility bus, a runtime and a settings folder. Everything
// it starts is in one process group, ended with it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace nk::test {

// A program started in the background, in its own process group.
class Background {
  public:
    Background() = default;
    // extraEnv as runProcess's; its output goes to `log`; `fd3`, when given,
    // becomes its descriptor 3.
    Background(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::filesystem::path& log, int fd3 = -1);
    Background(Background&& other) noexcept;
    Background& operator=(Background&& other) noexcept;
    ~Background();
    pid_t pid() const { return pid_; }
    // Ends the program and whatever it started.
    void stop();

  private:
    pid_t pid_ = -1;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// A top-level window as the window manager placed it.
struct Window {
    std::string id;
    std::string title;
    Rect inner;                   // the program's own area, in the screen's pixels
    int frame[4] = {0, 0, 0, 0};  // left, right, top, bottom, as _NET_FRAME_EXTENTS says
    std::optional<std::pair<int, int>> userPosition;  // WM_NORMAL_HINTS' "user specified location"
    Rect outer() const {
        return {inner.x - frame[0], inner.y - frame[2], inner.width + frame[0] + frame[1],
                inner.height + frame[2] + frame[3]};
    }
};

class Desktop {
  public:
    // Why a desktop cannot be made on this machine (a tool that is not
    // installed); nothing when it can.
    static std::optional<std::string> missing();

    explicit Desktop(int width = 1280, int height = 900);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // The variables a program on this desktop needs.
    std::vector<std::string> env() const;

    // Starts pokoran with these arguments and variables added.
    Background pokoran(const std::vector<std::string>& args = {},
                       const std::vector<std::string>& extraEnv = {});
    // A tool of the desktop (xdotool, xprop, …) run to its end.
    ProcessResult tool(const std::vector<std::string>& argv) const;

    // The visible top-level windows of `pid`, once `count` of them are there and
    // stand still (the window manager has framed and placed them).
    std::vector<Window> windows(pid_t pid, std::size_t count = 1,
                                std::chrono::milliseconds within = std::chrono::seconds(30));
    Window window(const std::string& id) const;
    // Keys as the keyboard gives them, to the window that has the focus.
    void keys(const std::vector<std::string>& keys) const;
    void activate(const Window& w) const;
    // The accessibility probe (atspi_probe.py) with these arguments; its output.
    ProcessResult probe(const std::vector<std::string>& args) const;

  private:
    int width_, height_;
    TempFolder folder_;
    std::string display_;
    std::string bus_;
    Background server_, manager_, sessionBus_, accessibilityBus_;
};

}  // namespace nk::test
