#include "platform/browser/browser_platform.h"

#include <emscripten.h>

#include "base/shown_text.h"
#include "platform/build_settings.h"
#include "platform/clock_text.h"

// The page's script supplies these (Module.pk, see pokoran-page.js); texts pass
// as UTF-16 with their length, both ways. The message and input boxes are the
// page's own: the run waits until the user closes them, its stack put aside
// (Asyncify) and taken up again where it was.
// clang-format off
EM_ASYNC_JS(void, nk_js_alert, (const char16_t* shown, int shownLen, const char16_t* whole,
                                int wholeLen, const char16_t* caption, int captionLen), {
    await Module.pk.alert(Module.pk.text(shown, shownLen), Module.pk.text(whole, wholeLen),
                          Module.pk.text(caption, captionLen));
});
// The answer's length, -1 when cancelled; the page keeps the answer for nk_js_answer.
EM_ASYNC_JS(int, nk_js_prompt, (const char16_t* prompt, int promptLen, const char16_t* caption,
                                int captionLen, const char16_t* initial, int initialLen), {
    return await Module.pk.prompt(Module.pk.text(prompt, promptLen),
                                  Module.pk.text(caption, captionLen),
                                  Module.pk.text(initial, initialLen));
});
// The answer's units into the module's memory, every one as it is (NUL too).
EM_JS(void, nk_js_answer, (char16_t* to), { Module.pk.answer(to); });
// How many lines and columns a dialog may show (which 0: lines, 1: columns).
EM_JS(int, nk_js_room, (int which), { return Module.pk.room(which); });
EM_JS(void, nk_js_copy, (const char16_t* text, int len), {
    Module.pk.copy(Module.pk.text(text, len));
});
EM_JS(void, nk_js_print, (const char16_t* text, int len), {
    Module.pk.print(Module.pk.text(text, len));
});
EM_JS(int, nk_js_open, (const char16_t* url, int len), {
    return Module.pk.open(Module.pk.text(url, len)) ? 1 : 0;
});
// clang-format on

namespace nk::web {

namespace {
int size(const Text& t) { return static_cast<int>(t.size()); }

// A URL the browser opens itself (in a new tab); everything else the page cannot open.
bool isWebAddress(const Text& path) {
    const Text scheme = upperAscii(TextView(path).substr(0, 8));
    return scheme.starts_with(u"HTTP://") || scheme.starts_with(u"HTTPS://");
}
}  // namespace

BrowserPlatform::BrowserPlatform(const Text& pageFolder) : settings_(buildSettings(pageFolder)) {}

void BrowserPlatform::messageBox(const Text& text, const Text& caption) {
    // A screenful at most: the browser lays a million-character text out for seconds.
    const Text shown = shortenToScreen(text, nk_js_room(0), nk_js_room(1));
    const Text& title = caption.empty() ? settings_.title : caption;
    // Ctrl+C in the box copies the whole text.
    nk_js_alert(shown.data(), size(shown), text.data(), size(text), title.data(), size(title));
}

Text BrowserPlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    const int length = nk_js_prompt(prompt.data(), size(prompt), caption.data(), size(caption),
                                    initial.data(), size(initial));
    if (length <= 0) return {};  // cancelled, or nothing entered
    Text answer(static_cast<std::size_t>(length), u'\0');
    nk_js_answer(answer.data());
    return answer;
}

void BrowserPlatform::setClipboardText(const Text& text) {
    clipboard_ = text;
    nk_js_copy(text.data(), size(text));
}

// The browser's print dialog tells nothing of how the page went.
PrintOutcome BrowserPlatform::printLine(const Text& line) {
    nk_js_print(line.data(), size(line));
    return {};
}

Text BrowserPlatform::dateText() { return localDateText(); }
Text BrowserPlatform::timeText() { return localTimeText(); }

std::uint64_t BrowserPlatform::clockSeed() { return randomClockSeed(); }

std::optional<std::uint64_t> BrowserPlatform::fileSize(const Text& path) {
    if (const std::string* b = files_.bytes(path)) return b->size();
    if (files_.exists(path)) return 0;  // the folder holds no bytes of its own
    return std::nullopt;
}

ReadStatus BrowserPlatform::readFile(const Text& path, std::string& bytes) {
    const std::string* b = files_.bytes(path);
    if (!b) return files_.exists(path) ? ReadStatus::Failed : ReadStatus::Missing;
    if (b->size() > kMaxFileBytes) return ReadStatus::Failed;
    bytes = *b;
    return ReadStatus::Ok;
}

bool BrowserPlatform::shellOpen(const Text& path) {
    return isWebAddress(path) && nk_js_open(path.data(), size(path)) != 0;
}

}  // namespace nk::web
