#include "platform/browser/browser_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "base/shown_text.h"
#include "platform/build_settings.h"
#include "platform/clock_text.h"

// The page's script supplies these (Module.pk, see pokoran-page.js); texts pass
// as UTF-16 with their length, a text coming back is the module's own memory,
// which the caller frees.
// clang-format off
EM_JS(void, nk_js_alert, (const char16_t* text, int textLen, const char16_t* caption, int captionLen), {
    Module.pk.alert(Module.pk.text(text, textLen), Module.pk.text(caption, captionLen));
});
EM_JS(char16_t*, nk_js_prompt, (const char16_t* prompt, int promptLen, const char16_t* caption,
                                int captionLen, const char16_t* initial, int initialLen), {
    const answer = Module.pk.prompt(Module.pk.text(prompt, promptLen),
                                    Module.pk.text(caption, captionLen),
                                    Module.pk.text(initial, initialLen));
    const bytes = 2 * answer.length + 2;
    const p = _malloc(bytes);
    stringToUTF16(answer, p, bytes);
    return p;
});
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
    nk_js_alert(shown.data(), size(shown), title.data(), size(title));
}

Text BrowserPlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    char16_t* answer = nk_js_prompt(prompt.data(), size(prompt), caption.data(), size(caption),
                                    initial.data(), size(initial));
    Text out(answer);
    std::free(answer);
    return out;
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

bool BrowserPlatform::shellOpen(const Text& path) {
    return isWebAddress(path) && nk_js_open(path.data(), size(path)) != 0;
}

}  // namespace nk::web
