#include "cli/line_editor.h"

#include <fcntl.h>
#include <histedit.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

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

// One character from the terminal, decoded in the current locale as the editor's
// own reader does; an interrupt waiting in the pipe ends the read as EINTR.
int readKey(EditLine*, wchar_t* out) {
    std::mbstate_t state{};
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (fds[1].revents & POLLIN) {
            errno = EINTR;
            return -1;
        }
        char byte;
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        wchar_t wc = 0;
        const std::size_t r = std::mbrtowc(&wc, &byte, 1, &state);
        if (r == static_cast<std::size_t>(-2)) continue;  // more bytes of one character
        if (r == static_cast<std::size_t>(-1)) wc = static_cast<unsigned char>(byte);
        *out = wc;
        return 1;
    }
}

// Folders up to the file's, made private to the user as XDG state folders are.
void makeFolders(const std::string& file) {
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1))
        ::mkdir(file.substr(0, p).c_str(), 0700);
}

// The prompt of the read in progress travels as the editor's client data.
char* promptOf(EditLine* el) {
    void* prompt = nullptr;
    el_get(el, EL_CLIENTDATA, &prompt);
    return static_cast<char*>(prompt);
}

}  // namespace

struct LineEditor::State {
    EditLine* el = nullptr;
    History* history = nullptr;
    HistEvent ev{};
    std::string file;
    struct sigaction previous {};
};

std::string LineEditor::historyFile() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::string(home) + "/.local/state";
    } else {
        return {};
    }
    return base + "/pokoran/history";
}

LineEditor::LineEditor() : s_(new State) {
    s_->history = history_init();
    history(s_->history, &s_->ev, H_SETSIZE, kHistorySize);
    history(s_->history, &s_->ev, H_SETUNIQUE, 1);
    s_->file = historyFile();
    if (!s_->file.empty()) history(s_->history, &s_->ev, H_LOAD, s_->file.c_str());

    // The prompt and the editing go to standard error: standard output holds answers only.
    s_->el = el_init("nkalo", stdin, stderr, stderr);
    el_set(s_->el, EL_EDITOR, "emacs");
    el_set(s_->el, EL_SIGNAL, 1);
    el_set(s_->el, EL_GETCFN, readKey);
    el_set(s_->el, EL_PROMPT, promptOf);
    el_set(s_->el, EL_CLIENTDATA, const_cast<char*>(""));
    el_set(s_->el, EL_HIST, history, s_->history);
    el_set(s_->el, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    el_source(s_->el, nullptr);  // the user's own ~/.editrc, if any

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
    if (!s_->file.empty()) {
        makeFolders(s_->file);
        history(s_->history, &s_->ev, H_SAVE, s_->file.c_str());
    }
    el_end(s_->el);
    history_end(s_->history);
    sigaction(SIGINT, &s_->previous, nullptr);
    for (int& fd : interruptPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    delete s_;
}

std::optional<std::string> LineEditor::read(const char* prompt) {
    el_set(s_->el, EL_CLIENTDATA, const_cast<char*>(prompt));
    for (;;) {
        takeInterrupt();  // a Ctrl-C from before the prompt is not meant for this line
        int count = 0;
        // The editor would show the prompt before it takes the terminal over, and
        // keys typed in that moment went to the terminal's own line editing (an
        // arrow or Ctrl-D came out as text or was lost): take it over first.
        el_set(s_->el, EL_PREP_TERM, 1);
        const char* line = el_gets(s_->el, &count);
        if (line && count > 0) {
            std::string text(line, static_cast<std::size_t>(count));
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) history(s_->history, &s_->ev, H_ENTER, text.c_str());
            return text;
        }
        if (takeInterrupt()) {
            std::fputs("\n", stderr);
            el_reset(s_->el);
            continue;
        }
        return std::nullopt;
    }
}

}  // namespace nkalo
