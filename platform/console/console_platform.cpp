#include "platform/console/console_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/build_settings.h"
#include "platform/clock_text.h"
#include "platform/posix/posix_opener.h"
#include "platform/posix/posix_search_path.h"
#include "platform/posix/program_folder.h"

extern char** environ;

namespace nk {

BuildSettings defaultBuildSettings() { return buildSettings(fromUtf8(posix::executableFolder())); }

Text withVisibleControls(TextView text) {
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool lineEnd = c == LF || (c == CR && i + 1 < text.size() && text[i + 1] == LF);
        if (lineEnd || c == u'\t' || (c >= 0x20 && c < 0x7f) || c > 0x9f) {
            out += c;
        } else if (c < 0x20 || c == 0x7f) {
            out += u'^';
            out += static_cast<char16_t>(c ^ 0x40);
        } else {
            // The eight-bit forms of the escape sequences: CSI (U+009B) is ESC [.
            out += u"^[";
            out += static_cast<char16_t>(c - 0x40);
        }
    }
    return out;
}

ConsolePlatform::ConsolePlatform() : ConsolePlatform(std::cin, std::cerr) {
    inputIsTerminal_ = ::isatty(0) == 1;
}

ConsolePlatform::ConsolePlatform(std::istream& in, std::ostream& err)
    : in_(in), err_(err), settings_(defaultBuildSettings()) {}

void ConsolePlatform::messageBox(const Text& text, const Text& caption) {
    const Text shown = u"[" + caption + u"] " + text;
    err_ << toUtf8(lines_ ? withVisibleControls(shown) : shown) << "\n" << std::flush;
}

Text ConsolePlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    Text ask = u"[" + caption + u"] " + prompt;
    if (!initial.empty()) ask += u" (" + initial + u")";
    ask += u": ";
    const std::optional<std::string> line =
        lines_ ? lines_(toUtf8(withVisibleControls(ask))) : readAnswer(toUtf8(ask));
    if (!line) return {};  // cancelled
    // As in a dialog whose field shows the initial text: Return alone accepts it.
    return line->empty() ? initial : fromUtf8(*line);
}

std::optional<std::string> ConsolePlatform::readAnswer(const std::string& ask) {
    err_ << ask << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        err_ << "\n";
        // Ctrl-D on a terminal cancels this box; the next one asks again.
        if (inputIsTerminal_) in_.clear();
        return std::nullopt;
    }
    // Typed on a terminal the answer ends the prompt's line; read from a pipe or a
    // file it does not, and the next output must not continue that line.
    if (!inputIsTerminal_) err_ << "\n" << std::flush;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

namespace {

// The first line lp wrote of its trouble, or how it ended.
Text lpComplaint(std::FILE* err, int status) {
    std::string said;
    if (err && std::fseek(err, 0, SEEK_SET) == 0) {
        char buf[512];
        if (std::fgets(buf, sizeof buf, err)) said = buf;
    }
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    if (!said.empty()) return fromUtf8(said);
    if (WIFSIGNALED(status)) return fromUtf8("lp: signal " + std::to_string(WTERMSIG(status)));
    return fromUtf8("lp: exit status " + std::to_string(WEXITSTATUS(status)));
}

}  // namespace

// lp reads the line from an unlinked temporary file rather than a pipe: an lp
// that quits early (no default printer) can then never kill us with SIGPIPE. What
// it says goes to a second one, the reason when the page did not go out.
PrintOutcome ConsolePlatform::printLine(const Text& line) {
    const std::string lp = posix::findOnPath("lp");
    if (lp.empty()) return {PrintOutcome::NoPrintSupport, {}, u"lp コマンドが見つかりません"};
    std::FILE* in = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const std::string data = toUtf8(line) + "\n";
    const bool written = in && err && std::fwrite(data.data(), 1, data.size(), in) == data.size() &&
                         std::fflush(in) == 0 && std::fseek(in, 0, SEEK_SET) == 0;
    PrintOutcome outcome{PrintOutcome::Failed, {}, {}};
    if (!written) {
        outcome.reason = fromUtf8(std::strerror(errno));
    } else {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, ::fileno(in), 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, ::fileno(err), 2);
        const char* argv[] = {lp.c_str(), nullptr};
        pid_t pid = 0;
        const int started =
            posix_spawn(&pid, lp.c_str(), &fa, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (started != 0) {
            outcome.reason = fromUtf8(std::strerror(started));
        } else {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                outcome.kind = PrintOutcome::Printed;
            else
                outcome.reason = lpComplaint(err, status);
        }
    }
    if (in) std::fclose(in);
    if (err) std::fclose(err);
    return outcome;
}

Text ConsolePlatform::dateText() { return localDateText(); }
Text ConsolePlatform::timeText() { return localTimeText(); }

bool ConsolePlatform::shellOpen(const Text& path) {
    return posix::openWith("xdg-open", toUtf8(path));
}

}  // namespace nk
