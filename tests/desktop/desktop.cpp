/*
 * Builds a private X desktop out of background processes and drives it with command-line tools.
 * Desktop's constructor starts the display server, the window manager, the session bus and the
 * accessibility bus in that order, because env() grows from what the earlier ones report: first
 * the display's number, then the bus's address. Background owns one process group and ends it on
 * stop(), on being assigned over or on destruction. Windows are read by parsing the text that
 * xdotool, xwininfo and xprop print, and are polled until they stop moving.
 */
#include "tests/desktop/desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/process.h"

extern char** environ;

namespace nk::test {

namespace {

using namespace std::chrono_literals;

// The first executable match in PATH's order wins; an empty string means there is none, which
// missing() turns into its message.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kPython = "/usr/bin/python3";

// The process's environment with `extra` applied (NAME=VALUE sets, NAME removes).
std::vector<std::string> environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& kv : extra) {
        const std::string name = kv.substr(0, kv.find('='));
        // Comparing up to and including '=' keeps longer names apart: removing QT_STYLE leaves
        // QT_STYLE_OVERRIDE=x alone. Entries apply in order, so a bare name followed later by
        // NAME=VALUE ends up set.
        std::erase_if(env, [&](const std::string& e) {
            return e.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (kv.find('=') != std::string::npos) env.push_back(kv);
    }
    return env;
}

// Spawns `argv` in a process group of its own; `fd3` (if >= 0) becomes its
// descriptor 3, and its output goes to `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& log, int fd3 = -1) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    // Appending matters because stdout and stderr share this one open file.
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&files, fd3, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 makes the child the leader of a new group whose id is its own pid; stop() relies on
    // that when it signals -pid_.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The pointers in envp point into these strings, so the vector has to stay alive until
    // posix_spawn has returned.
    const std::vector<std::string> env = environment(extraEnv);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so args[0] must already be a path. It returns the error
    // number instead of setting errno, hence strerror(err).
    const int err = ::posix_spawn(&pid, args[0], &files, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (err != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(err));
    return pid;
}

// A line from `fd` within `within`; empty when none came.
std::string readLine(int fd, std::chrono::milliseconds within) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + within;
    // Polls in slices of 100 ms so that the deadline is looked at again, and reads one byte at a
    // time to take nothing past the newline. When the writer closes its end, the loop stops early
    // instead of waiting out the time.
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return ready();
}

}  // namespace

Background::Background(const std::vector<std::string>& argv,
                       const std::vector<std::string>& extraEnv, const std::filesystem::path& log,
                       int fd3)
    : pid_(spawn(argv, extraEnv, log, fd3)) {}

// The moved-from object is left with -1, so only one of the two ever stops the process.
Background::Background(Background&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

Background& Background::operator=(Background&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended before its pid is overwritten; otherwise nothing would
        // be left to stop or reap it.
        stop();
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

Background::~Background() { stop(); }

void Background::stop() {
    // Makes a second stop() harmless, and keeps an empty object from signalling: kill(-pid_) with
    // 0 would hit the test's own group, and with -1 it would address process 1.
    if (pid_ <= 0) return;
    // The group is the program's own, made when it was started.
    ::kill(-pid_, SIGTERM);
    // waitpid gives 0 while the child still runs, so any other result ends the wait, an error
    // included. A child that ends here is also reaped here, which is why the blocking wait below
    // is only for one that outlasted the five seconds.
    const bool ended =
        waitFor([this] { return ::waitpid(pid_, nullptr, WNOHANG) != 0; }, std::chrono::seconds(5));
    ::kill(-pid_, SIGKILL);  // what it started and left behind, or itself
    if (!ended) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::optional<std::string> Desktop::missing() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "dbus-daemon"})
        if (onPath(tool).empty()) return std::string(tool) + " is not installed";
    if (::access(kBusLauncher, X_OK) != 0) return std::string(kBusLauncher) + " is not installed";
    // Only an actual import shows that the module is usable by the interpreter probe() runs.
    if (runProcess({kPython, "-c", "import pyatspi"}).status != 0)
        return "Debian's python3-pyatspi is not installed";
    return std::nullopt;
}

namespace {

// Starts `argv` with a pipe for descriptor 3 and reads the line it writes
// there once it is ready: a display's number, a bus's address.
Background startTelling(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                        const std::filesystem::path& log, std::string& told) {
    int word[2];
    // Close-on-exec keeps both pipe ends out of the started program, except for the copy that
    // spawn() makes as descriptor 3.
    if (::pipe2(word, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    Background b(argv, env, log, word[1]);
    ::close(word[1]);
    // The parent's write end must be closed by now: if the program dies without a word, the read
    // then sees end of file at once instead of waiting 20 seconds. On the throw below, b's
    // destructor ends the program.
    told = readLine(word[0], std::chrono::seconds(20));
    ::close(word[0]);
    if (told.empty()) throw std::runtime_error(argv[0] + " did not start: see " + log.string());
    return b;
}

}  // namespace

Desktop::Desktop(int width, int height)
    : width_(width), height_(height), folder_("pokoran-desktop") {
    std::filesystem::create_directories(folder() / "runtime");
    std::filesystem::permissions(folder() / "runtime", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(folder() / "config");
    std::string number;
    // With -displayfd the server picks a free display and writes its number to descriptor 3, so
    // desktops can run side by side. Without -noreset it would reset each time its last client
    // left, as short-lived tools like xprop do.
    server_ = startTelling({onPath("Xvfb"), "-displayfd", "3", "-screen", "0",
                            std::to_string(width) + "x" + std::to_string(height) + "x24",
                            "-nolisten", "tcp", "-noreset"},
                           {}, folder() / "xvfb.log", number);
    display_ = ":" + number;
    manager_ = Background({onPath("openbox"), "--sm-disable"}, env(), folder() / "openbox.log");
    // A window manager sets this root property once it is running; until then xprop's answer has
    // no "window id".
    if (!waitFor(
            [this] {
                return tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
                       std::string::npos;
            },
            std::chrono::seconds(20)))
        throw std::runtime_error("openbox did not start: see " +
                                 (folder() / "openbox.log").string());
    // --nofork keeps the daemon as the very process that Background watches. env() is evaluated
    // before bus_ is filled, so the address first reaches the accessibility launcher below.
    sessionBus_ =
        startTelling({onPath("dbus-daemon"), "--session", "--nofork", "--print-address=3"}, env(),
                     folder() / "dbus.log", bus_);
    accessibilityBus_ =
        Background({kBusLauncher, "--launch-immediately"}, env(), folder() / "at-spi.log");
}

Desktop::~Desktop() {
    // Clients go before the server they are connected to. The members' own destructors then find
    // nothing left to stop.
    accessibilityBus_.stop();
    sessionBus_.stop();
    manager_.stop();
    server_.stop();
}

std::vector<std::string> Desktop::env() const {
    std::vector<std::string> env = {
        "DISPLAY=" + display_,
        "XDG_RUNTIME_DIR=" + (folder() / "runtime").string(),
        "XDG_CONFIG_HOME=" + (folder() / "config").string(),
        "QT_QPA_PLATFORM=xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
        // The desktop's settings are the test's alone.
        "QT_QPA_PLATFORMTHEME",
        "QT_STYLE_OVERRIDE",
        "QT_SCALE_FACTOR",
        "QT_FONT_DPI",
        "QT_SCREEN_SCALE_FACTORS",
        "QT_AUTO_SCREEN_SCALE_FACTOR",
        "WAYLAND_DISPLAY",
        "NO_AT_BRIDGE",
    };
    // Empty until the session bus has told its address, so programs started earlier get no address
    // from here.
    if (!bus_.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_);
    return env;
}

Background Desktop::pokoran(const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv) {
    std::vector<std::string> argv{POKORAN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> e = env();
    // The caller's variables come last and so win: env() removes QT_SCALE_FACTOR, and an added
    // QT_SCALE_FACTOR=2 sets it again.
    e.insert(e.end(), extraEnv.begin(), extraEnv.end());
    static int n = 0;
    return Background(argv, e, folder() / ("pokoran-" + std::to_string(++n) + ".log"));
}

ProcessResult Desktop::tool(const std::vector<std::string>& argv) const {
    std::vector<std::string> a = argv;
    if (!a.empty() && a[0].find('/') == std::string::npos) a[0] = onPath(a[0]);
    return runProcess(a, "", env());
}

Window Desktop::window(const std::string& id) const {
    Window w;
    w.id = id;
    const std::string info = tool({"xwininfo", "-id", id}).out;
    // Reads the number after a label, such as 640 from "Width: 640"; a label that is not there
    // gives 0.
    const auto number = [&](const char* label) {
        const std::regex re(std::string(label) + R"(:\s*(-?\d+))");
        std::smatch m;
        return std::regex_search(info, m, re) ? std::stoi(m[1]) : 0;
    };
    w.inner = {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
               number("Height")};
    const std::string props =
        tool({"xprop", "-id", id, "_NET_FRAME_EXTENTS", "WM_NORMAL_HINTS", "_NET_WM_NAME"}).out;
    std::smatch m;
    // Without this property the frame stays at zeros, which windows() takes as not yet framed.
    if (std::regex_search(
            props, m, std::regex(R"(_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+))")))
        for (int i = 0; i < 4; ++i) w.frame[i] = std::stoi(m[i + 1]);
    if (std::regex_search(props, m, std::regex(R"(user specified location: (-?\d+), (-?\d+))")))
        w.userPosition = std::pair{std::stoi(m[1]), std::stoi(m[2])};
    // The raw string needs its own delimiter because the pattern itself contains )". The greedy
    // match runs to the line's last quote, so quotes inside a title are kept.
    if (std::regex_search(props, m, std::regex(R"lit(_NET_WM_NAME\(UTF8_STRING\) = "(.*)")lit")))
        w.title = m[1];
    return w;
}

std::vector<Window> Desktop::windows(pid_t pid, std::size_t count,
                                     std::chrono::milliseconds within) {
    const auto read = [&] {
        std::vector<Window> found;
        std::stringstream ids(
            tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}).out);
        for (std::string id; std::getline(ids, id);) {
            const Window w = window(id);
            // Framed: the window manager has taken it.
            if (w.frame[2] > 0) found.push_back(w);
        }
        return found;
    };
    // Compares ids in order and outer rectangles; a changed title alone does not count as
    // movement.
    const auto same = [](const std::vector<Window>& a, const std::vector<Window>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const Rect x = a[i].outer(), y = b[i].outer();
            if (a[i].id != b[i].id || x.x != y.x || x.y != y.y || x.width != y.width ||
                x.height != y.height)
                return false;
        }
        return true;
    };
    std::vector<Window> last;
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<Window> now = read();
        // Still for half a second: placed, grown for a late font, placed again.
        if (now.size() >= count && same(now, last)) return now;
        last = std::move(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return last;
}

void Desktop::keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "60"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    tool(argv);
}

void Desktop::activate(const Window& w) const {
    // --sync waits until the window is active, so that keys() sent afterwards reach it.
    tool({"xdotool", "windowactivate", "--sync", w.id});
}

ProcessResult Desktop::probe(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{kPython, ATSPI_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, "", env());
}

}  // namespace nk::test
