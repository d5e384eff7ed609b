// nkalo: runs NKALO text without any window.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "cli/line_reader.h"
#include "cli/plot.h"
#include "nkalo/nkalo.h"
#include "platform/build_settings.h"
#include "platform/console/console_platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/process_memory.h"
#include "rules/calculator.h"
#include "rules/gate.h"
#include "texts/about.h"

namespace {

const char* kUsage =
    "usage: nkalo [-e TEXT | -c INPUT]...  -e runs TEXT, -c calculates INPUT as the\n"
    "                                      calculator window does (one engine for all)\n"
    "       nkalo FILE                     run the file's text as one run\n"
    "       nkalo --plot FORMULA [ACTION]... the graph of FORMULA as SVG (--plot --help)\n"
    "       nkalo                          on a terminal: an interactive calculator\n"
    "                                      (\"exit\" ends it); otherwise one run per line\n"
    "       nkalo --version | --help\n"
    "  --error-numbers (before the runs)   a failed run writes the numbers of its\n"
    "                                      errors on standard error instead of its report\n";

// A stream that failed ends the program at once: results that cannot be
// written, or input that cannot be read, must not pass for a successful run.
[[noreturn]] void streamFailed(const char* what, int err) {
    std::cerr << "nkalo: cannot " << what << ": " << std::strerror(err) << "\n" << std::flush;
    std::_Exit(2);
}

// Answers go out line by line where a reader may wait for each one (a terminal, a
// pipe, a socket); into a file or /dev/null they go in blocks, which saves a system
// call per line. Reports on standard error flush the answers before them (the
// streams are tied), so the two keep their order in one file.
class Answers {
  public:
    Answers() : eachLine_(readerWaits()) {
        if (!eachLine_) std::cin.tie(nullptr);  // reading the next line need not flush
    }
    // On a terminal the user reads, control characters show as what they are.
    void showControlsOnTerminal() { visible_ = ::isatty(1) == 1; }
    void text(const nk::Text& text) {
        line(nk::toUtf8(visible_ ? nk::withVisibleControls(text) : text));
    }
    void line(const std::string& utf8) {
        errno = 0;
        std::cout << utf8 << '\n';
        if (eachLine_) std::cout.flush();
        check();
    }
    void finish() {
        errno = 0;
        std::cout.flush();
        check();
    }

  private:
    static void check() {
        if (!std::cout) streamFailed("write standard output", errno ? errno : EIO);
    }
    static bool readerWaits() {
        struct stat out {};
        if (::fstat(1, &out) != 0) return true;
        if (S_ISREG(out.st_mode)) return false;
        struct stat null {};
        return !(S_ISCHR(out.st_mode) && ::stat("/dev/null", &null) == 0 &&
                 out.st_rdev == null.st_rdev);
    }
    bool eachLine_;
    bool visible_ = false;
};

// What a failed run writes on standard error: its dated report, or with
// --error-numbers the numbers of its errors, one line, for scripts to decide on.
class Reports {
  public:
    explicit Reports(bool numbers) : numbers_(numbers) {}
    // On a terminal the user reads, control characters show as what they are.
    void showControlsOnTerminal() { visible_ = ::isatty(2) == 1; }
    void failed(const nk::Text& report, const std::vector<int>& errors) const {
        if (numbers_) {
            std::string line;
            for (const int n : errors) line += (line.empty() ? "" : " ") + std::to_string(n);
            std::cerr << line << "\n" << std::flush;
        } else {
            std::cerr << nk::toUtf8(visible_ ? nk::withVisibleControls(report) : report) << "\n"
                      << std::flush;
        }
    }

  private:
    bool numbers_;
    bool visible_ = false;
};

// One run; true when it reported an error.
bool runOnce(nk::Nkalo& engine, const nk::Text& text, const Reports& reports, Answers& out) {
    const nk::RunResult r = engine.run(text);
    if (r.failed) {
        reports.failed(r.report, r.errors);
        return true;
    }
    out.text(r.text);
    return false;
}

enum class Line { Read, TooLong, End };

// The next line of standard input. One longer than kMaxLineBytes is read to its
// end but not kept: its text could not be run in the memory a run may take.
Line readLine(std::string& line) {
    line.clear();
    bool tooLong = false, any = false;
    char piece[65536];
    for (;;) {
        errno = 0;
        std::cin.getline(piece, sizeof piece);
        if (std::cin.bad()) streamFailed("read standard input", errno ? errno : EIO);
        const auto got = static_cast<std::size_t>(std::cin.gcount());
        any |= got > 0;
        // Neither the end of the input nor a full piece: the line's end was read.
        const bool ended = !std::cin.fail() && !std::cin.eof();
        const std::size_t text = ended ? got - 1 : got;
        if (!tooLong && line.size() + text > nk::kMaxLineBytes) {
            tooLong = true;
            line.clear();
        }
        if (!tooLong) line.append(piece, text);
        if (ended) break;
        if (std::cin.eof()) {
            if (!any) return Line::End;
            break;
        }
        std::cin.clear();  // a full piece: the line goes on
    }
    return tooLong ? Line::TooLong : Line::Read;
}

enum class Step { Done, Failed, Exit };

// One calculation as the window makes it: the report on standard error, the
// answer entry the window would append on standard output.
Step calculateOnce(nk::ui::Calculator& calc, const nk::Text& input, const Reports& reports,
                   Answers& out) {
    const nk::ui::CalcResult r = calc.calculate(input);
    if (r.kind == nk::ui::CalcKind::Exit) return Step::Exit;
    if (r.kind == nk::ui::CalcKind::Failed) reports.failed(r.report, r.errors);
    out.text(r.entry);
    return r.kind == nk::ui::CalcKind::Failed ? Step::Failed : Step::Done;
}

void chomp(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

struct Run {
    bool calc;  // -c rather than -e
    std::string text;
};

// What the command line asks for.
struct Options {
    std::vector<Run> runs;
    std::optional<std::string> file;
    bool errorNumbers = false;
};

// The options, or the exit status when they end the program (a usage error, --help).
std::optional<int> parseOptions(int argc, char** argv, Options& o, Answers& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-e" || a == "-c") {
            if (i + 1 >= argc) {
                std::cerr << kUsage;
                return 2;
            }
            o.runs.push_back({a == "-c", argv[++i]});
        } else if (a == "-h" || a == "--help") {
            out.line(kUsage);
            return 0;
        } else if (a == "--version") {
            out.line(nk::ui::versionText("nkalo", nk::buildSettings({})));
            return 0;
        } else if (a == "--error-numbers" && o.runs.empty() && !o.file) {
            o.errorNumbers = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "nkalo: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (!o.file && o.runs.empty()) {
            o.file = a;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (o.file && !o.runs.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    return std::nullopt;
}

int runGiven(nk::Nkalo& engine, nk::ui::Calculator& calc, const std::vector<Run>& runs,
             const Reports& reports, Answers& out) {
    // The calculator is "opened" before the first run, as the window is loaded
    // before anything is typed, so -e runs can still change CalFormat for it.
    for (const auto& r : runs) {
        if (r.calc) {
            calc.load();
            break;
        }
    }
    bool failed = false;
    for (const auto& r : runs) {
        if (!r.calc) {
            failed |= runOnce(engine, nk::fromUtf8(r.text), reports, out);
            continue;
        }
        const Step s = calculateOnce(calc, nk::fromUtf8(r.text), reports, out);
        if (s == Step::Exit) break;
        failed |= s == Step::Failed;
    }
    return failed ? 1 : 0;
}

int runFile(nk::Nkalo& engine, const std::string& file, const Reports& reports, Answers& out) {
    std::string bytes, reason;
    if (nk::posix::read(file, bytes, &reason) != nk::ReadStatus::Ok) {
        std::cerr << "nkalo: cannot read " << file << ": " << reason << "\n";
        return 2;
    }
    // Read exactly as RUN reads a file: UTF-8 or Shift_JIS, lines joined with CR LF.
    const std::optional<nk::Text> text = nk::decodeFileText(bytes, &reason);
    if (!text) {
        std::cerr << "nkalo: cannot decode " << file << ": " << reason << "\n";
        return 2;
    }
    return runOnce(engine, *text, reports, out) ? 1 : 0;
}

// The calculator window on a terminal: errors are part of using it, so the
// session itself ends with status 0.
int interactive(nk::ConsolePlatform& platform, nk::ui::Calculator& calc, Reports& reports,
                Answers& out) {
    calc.load();
    // Editing needs a terminal to show the line on; standard error may be a log.
    nkalo::LineReader editor(::isatty(2) ? stderr : ::isatty(1) ? stdout : stderr);
    platform.useTerminal([&editor](const std::string& prompt) {
        std::optional<std::string> line = editor.read(prompt.c_str(), false);
        if (!line) editor.endLine();
        return line;
    });
    reports.showControlsOnTerminal();
    out.showControlsOnTerminal();
    for (;;) {
        const std::optional<std::string> got = editor.read("nkalo> ");
        if (!got) {
            std::cerr << "\n";
            break;
        }
        std::string line = *got;
        chomp(line);
        if (calculateOnce(calc, nk::fromUtf8(line), reports, out) == Step::Exit) break;
    }
    return 0;
}

// Not a terminal: each line of the input is one run.
int eachLine(nk::Nkalo& engine, const Reports& reports, Answers& out) {
    bool failed = false;
    std::string line;
    for (std::size_t number = 1;; ++number) {
        const Line read = readLine(line);
        if (read == Line::End) break;
        if (read == Line::TooLong) {
            std::cerr << "nkalo: line " << number << " is longer than " << (nk::kMaxLineBytes >> 20)
                      << " MiB: not run\n"
                      << std::flush;
            failed = true;
            continue;
        }
        chomp(line);
        failed |= runOnce(engine, nk::fromUtf8(line), reports, out);
    }
    return failed ? 1 : 0;
}

}  // namespace

int runMain(int argc, char** argv, Answers& out) {
    nk::ConsolePlatform platform;
    // The graph window runs on an engine of its own.
    if (argc > 1 && std::strcmp(argv[1], "--plot") == 0)
        return nkalo::plotMain(platform, argc, argv, 2);
    Options o;
    if (const std::optional<int> status = parseOptions(argc, argv, o, out)) return *status;
    // Every outward effect of a run passes the gate, which says when a page did
    // not go out.
    nk::ui::EngineGate gate(platform);
    nk::Nkalo engine(gate);
    nk::ui::Calculator calc(engine);
    Reports reports(o.errorNumbers);
    if (!o.runs.empty()) return runGiven(engine, calc, o.runs, reports, out);
    if (o.file) return runFile(engine, *o.file, reports, out);
    if (::isatty(0)) return interactive(platform, calc, reports, out);
    return eachLine(engine, reports, out);
}

int main(int argc, char** argv) {
    nk::posix::keepLargeBlocksInHeap();
    std::ios::sync_with_stdio(false);
    Answers out;
    const int status = runMain(argc, argv, out);
    out.finish();
    return status;
}
