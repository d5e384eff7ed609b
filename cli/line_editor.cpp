#include "cli/line_editor.h"

#include <histedit.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nkalo {

namespace {

volatile sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

// Folders up to the file's, made private to the user as XDG state folders are.
void makeFolders(const std::string& file) {
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1))
        ::mkdir(file.substr(0, p).c_str(), 0700);
}

const char* currentPrompt = "";

char* promptOf(EditLine*) {
    return const_cast<char*>(currentPrompt);
}

}  // namespace

struct LineEditor::State {
    EditLine* el = nullptr;
    History* history = nullptr;
    HistEvent ev{};
    std::string file;
    struct sigaction previous{};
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
    el_set(s_->el, EL_PROMPT, promptOf);
    el_set(s_->el, EL_HIST, history, s_->history);
    el_set(s_->el, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    el_source(s_->el, nullptr);  // the user's own ~/.editrc, if any

    // Ctrl-C interrupts the read instead of ending the program.
    struct sigaction sa{};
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
    delete s_;
}

std::optional<std::string> LineEditor::read(const char* prompt) {
    currentPrompt = prompt;
    for (;;) {
        interrupted = 0;
        int count = 0;
        const char* line = el_gets(s_->el, &count);
        if (line && count > 0) {
            std::string text(line, static_cast<std::size_t>(count));
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) history(s_->history, &s_->ev, H_ENTER, text.c_str());
            return text;
        }
        if (interrupted || (count == -1 && errno == EINTR)) {
            std::fputs("\n", stderr);
            el_reset(s_->el);
            continue;
        }
        return std::nullopt;
    }
}

}  // namespace nkalo
