#include "cli/line_editor.h"

#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>

#include "cli/history_file.h"

namespace nkalo {

namespace {

// Ctrl-C reaches the read through a pipe: a flag alone is missed when the signal
// comes while the editor is between two reads (echoing a key, say), and the read
// that follows would wait for the next key. The handler can only see a global.
int interruptPipe[2] = {-1, -1};

void onInterrupt(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(interruptPipe[1], &byte, 1);
    errno = saved;
}

// True when Ctrl-C was pressed since the last call.
bool takeInterrupt() {
    bool any = false;
    char buf[64];
    while (::read(interruptPipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

// Typing brings a few bytes at a time; this many printable bytes at once are a
// paste from a terminal that does not mark pastes.
constexpr std::size_t kBurstBytes = 32;
// The longest pause inside an unmarked paste, in milliseconds; a pause this long
// ends it (and the line is shown).
constexpr int kPasteGapMs = 50;
constexpr const char* kPasteStart = "\033[200~";
constexpr const char* kPasteEnd = "\033[201~";

bool printable(unsigned char c) { return c >= 0x20 && c != 0x7f; }

}  // namespace

struct LineEditor::State {
    explicit State(std::FILE* terminal)
        : file(HistoryFile::placeFromEnvironment(), std::cerr), out(terminal) {}

    EditLine* el = nullptr;
    History* history = nullptr;
    HistEvent ev{};
    HistoryFile file;
    std::FILE* out;
    // The editor reads and shows UTF-8 whatever the locale says: the engine
    // takes its input as UTF-8, and a C locale would drop every other character.
    locale_t utf8 = static_cast<locale_t>(0);
    bool plain = false;        // no UTF-8 locale at all: lines are read without editing
    bool marksPastes = false;  // the terminal is asked to mark pastes
    const char* prompt = "";

    // Bytes from the terminal not yet handed to the editor, from `at` on.
    std::string in;
    std::size_t at = 0;
    // Keys handed to the editor before the terminal's: a paste's start mark.
    std::wstring inject;
    bool unmarkedPaste = false;  // the paste being read came without marks
    enum class Escape { None, Started, Csi, Ss3 } escape = Escape::None;
    struct sigaction previous {};

    // Reads more bytes, waiting up to `waitMs` (-1: for ever); 1 when some came,
    // 0 at the end of input or when none came in time, -1 on an error or
    // Ctrl-C (errno EINTR).
    int fill(int waitMs) {
        if (at == in.size()) {
            in.clear();
            at = 0;
        }
        for (;;) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptPipe[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, waitMs);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (fds[1].revents & POLLIN) {
                errno = EINTR;
                return -1;
            }
            if (ready == 0) return 0;
            char buf[65536];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n > 0) {
                in.append(buf, static_cast<std::size_t>(n));
                return 1;
            }
            if (n == 0) return 0;
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
    }

    std::size_t printableRun() const {
        std::size_t n = at;
        while (n < in.size() && printable(static_cast<unsigned char>(in[n]))) ++n;
        return n - at;
    }

    // Arrow and function keys come as escape sequences, whose letters are no text.
    void follow(wchar_t c) {
        switch (escape) {
            case Escape::None: escape = c == 0x1b ? Escape::Started : Escape::None; break;
            case Escape::Started:
                escape = c == L'[' ? Escape::Csi : c == L'O' ? Escape::Ss3 : Escape::None;
                break;
            case Escape::Csi: escape = c >= 0x40 && c <= 0x7e ? Escape::None : Escape::Csi; break;
            case Escape::Ss3: escape = Escape::None; break;
        }
    }
};

namespace {

LineEditor::State* stateOf(EditLine* el) {
    void* data = nullptr;
    el_get(el, EL_CLIENTDATA, &data);
    return static_cast<LineEditor::State*>(data);
}

char* promptOf(EditLine* el) { return const_cast<char*>(stateOf(el)->prompt); }

// The editor's work runs in the UTF-8 character type; the rest of the program
// keeps the process's locale.
class Utf8Scope {
  public:
    explicit Utf8Scope(const LineEditor::State& s)
        : old_(s.utf8 ? ::uselocale(s.utf8) : static_cast<locale_t>(0)) {}
    ~Utf8Scope() {
        if (old_) ::uselocale(old_);
    }
    Utf8Scope(const Utf8Scope&) = delete;
    Utf8Scope& operator=(const Utf8Scope&) = delete;

  private:
    locale_t old_;
};

// The characters of UTF-8 bytes; a byte that is not UTF-8 becomes U+FFFD.
// `rest` receives the bytes of a character cut at the end.
std::wstring decode(const std::string& bytes, std::size_t* rest = nullptr) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t r = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &state);
        if (r == static_cast<std::size_t>(-2)) {
            if (rest) break;
            out += L'\ufffd';
            break;
        }
        if (r == static_cast<std::size_t>(-1) || r == 0) {
            out += r == 0 ? L'\0' : L'\ufffd';
            ++i;
            continue;
        }
        out += wc;
        i += r;
    }
    if (rest) *rest = bytes.size() - i;
    return out;
}

// One character for the editor; an interrupt waiting in the pipe ends the read
// as EINTR.
int readKey(EditLine* el, wchar_t* out) {
    LineEditor::State& s = *stateOf(el);
    for (;;) {
        if (!s.inject.empty()) {
            *out = s.inject.front();
            s.inject.erase(0, 1);
            return 1;
        }
        if (s.at == s.in.size()) {
            const int got = s.fill(-1);
            if (got <= 0) return got;
        }
        if (s.escape == LineEditor::State::Escape::None && s.printableRun() >= kBurstBytes) {
            // Read as one paste, not key by key: each key would redraw the line.
            s.unmarkedPaste = true;
            s.inject = decode(kPasteStart);
            continue;
        }
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t r = std::mbrtowc(&wc, s.in.data() + s.at, s.in.size() - s.at, &state);
        if (r == static_cast<std::size_t>(-2)) {
            // More bytes of one character are on their way.
            const std::size_t held = s.in.size() - s.at;
            const int got = s.fill(-1);
            if (got < 0) return got;
            if (got == 0 || s.in.size() - s.at == held) {
                s.at = s.in.size();
                wc = L'\ufffd';
            } else {
                continue;
            }
        } else if (r == static_cast<std::size_t>(-1) || r == 0) {
            wc = r == 0 ? L'\0' : L'\ufffd';
            ++s.at;
        } else {
            s.at += r;
        }
        s.follow(wc);
        *out = wc;
        return 1;
    }
}

// The text of a paste into the line at once, the line redrawn once. A line end
// in a marked paste enters the line, and what follows it is read as typed.
unsigned char onPaste(EditLine* el, int) {
    LineEditor::State& s = *stateOf(el);
    std::string bytes;
    if (s.unmarkedPaste) {
        s.unmarkedPaste = false;
        for (;;) {
            const std::size_t n = s.printableRun();
            bytes.append(s.in, s.at, n);
            s.at += n;
            // A terminal writes a long paste in pieces: the next one is waited
            // for a moment, so the line is redrawn once, not once a piece (each
            // redraw goes over the whole line).
            if (s.at < s.in.size() || s.fill(kPasteGapMs) <= 0) break;
        }
        std::size_t cut = 0;
        const std::wstring text = decode(bytes, &cut);
        // A character split between two reads waits for the rest.
        s.in.insert(s.at, bytes, bytes.size() - cut);
        if (!text.empty()) el_winsertstr(el, text.c_str());
        return CC_REFRESH;
    }
    const std::string end = kPasteEnd;
    for (;;) {
        const auto p = s.in.find(end, s.at);
        if (p != std::string::npos) {
            bytes.append(s.in, s.at, p - s.at);
            s.at = p + end.size();
            break;
        }
        // The mark may be split between two reads.
        const std::size_t keep = std::min(s.in.size() - s.at, end.size() - 1);
        bytes.append(s.in, s.at, s.in.size() - s.at - keep);
        s.at = s.in.size() - keep;
        if (s.fill(-1) <= 0) break;  // cut short (Ctrl-C, end of input): what came
    }
    const auto lineEnd = bytes.find_first_of("\r\n");
    if (lineEnd != std::string::npos) {
        s.in.insert(s.at, bytes, lineEnd);
        bytes.resize(lineEnd);
    }
    const std::wstring text = decode(bytes);
    if (!text.empty()) el_winsertstr(el, text.c_str());
    return CC_REFRESH;
}

// Ctrl-D: the end on an empty line, as the editor's own binding, but without
// echoing the key as "^D" after the prompt; in a line, the character under the
// cursor goes.
unsigned char onCtrlD(EditLine* el, int) {
    const LineInfoW* line = el_wline(el);
    if (line->buffer == line->lastchar) return CC_EOF;
    if (line->cursor == line->lastchar) return CC_NORM;
    el_cursor(el, 1);
    el_wdeletestr(el, 1);
    return CC_REFRESH;
}

}  // namespace

LineEditor::LineEditor(std::FILE* terminal) : s_(new State(terminal)) {
    s_->utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!s_->utf8 && std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) {
        std::cerr << "nkalo: no UTF-8 locale (C.UTF-8) is installed: lines are read without "
                     "editing\n";
        s_->plain = true;
    }
    s_->history = history_init();
    history(s_->history, &s_->ev, H_SETSIZE, static_cast<int>(HistoryFile::kLines));
    history(s_->history, &s_->ev, H_SETUNIQUE, 1);
    for (const std::string& line : s_->file.load())
        history(s_->history, &s_->ev, H_ENTER, line.c_str());
    if (s_->plain) return;

    const Utf8Scope utf8(*s_);
    s_->el = el_init("nkalo", stdin, terminal, terminal);
    el_set(s_->el, EL_EDITOR, "emacs");
    el_set(s_->el, EL_SIGNAL, 1);
    el_set(s_->el, EL_CLIENTDATA, s_);
    el_set(s_->el, EL_GETCFN, readKey);
    el_set(s_->el, EL_PROMPT, promptOf);
    el_set(s_->el, EL_HIST, history, s_->history);
    el_set(s_->el, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // Wide, so the editor keeps these strings as they are: it copies narrow ones
    // and never frees the copies.
    el_wset(s_->el, EL_ADDFN, L"nkalo-paste", L"Insert pasted text", onPaste);
    el_set(s_->el, EL_BIND, kPasteStart, "nkalo-paste", nullptr);
    el_wset(s_->el, EL_ADDFN, L"nkalo-eof", L"End on an empty line, else delete", onCtrlD);
    el_set(s_->el, EL_BIND, "^D", "nkalo-eof", nullptr);
    el_source(s_->el, nullptr);  // the user's own ~/.editrc, if any
    const char* term = std::getenv("TERM");
    s_->marksPastes = ::isatty(::fileno(terminal)) && term && std::strcmp(term, "dumb") != 0;

    // Ctrl-C interrupts the read instead of ending the program.
    if (::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        interruptPipe[0] = interruptPipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: the read returns and the line is dropped
    sigaction(SIGINT, &sa, &s_->previous);
}

LineEditor::~LineEditor() {
    if (s_->el) {
        const Utf8Scope utf8(*s_);
        el_end(s_->el);
        sigaction(SIGINT, &s_->previous, nullptr);
        for (int& fd : interruptPipe) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
    history_end(s_->history);
    if (s_->utf8) ::freelocale(s_->utf8);
    delete s_;
}

std::optional<std::string> LineEditor::read(const char* prompt, bool remembered) {
    if (s_->plain) {
        std::fputs(prompt, s_->out);
        std::fflush(s_->out);
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cin.clear();  // Ctrl-D ends this read only
            return std::nullopt;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (remembered) s_->file.add(line);
        return line;
    }
    const Utf8Scope utf8(*s_);
    s_->prompt = prompt;
    for (;;) {
        takeInterrupt();          // a Ctrl-C from before the prompt is not meant for this line
        s_->in.erase(0, s_->at);  // keys typed ahead stay
        s_->at = 0;
        s_->escape = State::Escape::None;
        int count = 0;
        // The editor would show the prompt before it takes the terminal over, and
        // keys typed in that moment went to the terminal's own line editing (an
        // arrow or Ctrl-D came out as text or was lost): take it over first.
        el_set(s_->el, EL_PREP_TERM, 1);
        if (s_->marksPastes) std::fputs("\033[?2004h", s_->out);
        const char* line = el_gets(s_->el, &count);
        if (s_->marksPastes) {
            std::fputs("\033[?2004l", s_->out);
            std::fflush(s_->out);
        }
        if (line && count > 0) {
            std::string text(line, static_cast<std::size_t>(count));
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty() && remembered) {
                history(s_->history, &s_->ev, H_ENTER, text.c_str());
                s_->file.add(text);  // now: a terminal closed later loses nothing
            }
            return text;
        }
        if (takeInterrupt()) {
            std::fputs("\n", s_->out);
            el_reset(s_->el);
            continue;
        }
        return std::nullopt;
    }
}

}  // namespace nkalo
