#pragma once
// The platform of the page: the browser's own modal dialogs (alert, prompt), its
// clipboard with the page's own copy for reads, new tabs for "open" of a URL,
// files in the module's in-memory file system (filled by the user choosing or
// dropping files), the page's folder as the program's folder.
#include "platform/posix/posix_platform.h"

namespace nk::web {

class BrowserPlatform : public PosixPlatform {
  public:
    explicit BrowserPlatform(const Text& pageFolder);

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override;
    Text clipboardText() override { return clipboard_; }
    PrintOutcome printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    bool shellOpen(const Text& path) override;
    // A page starts no programs.
    Text findProgram(const Text&) override { return {}; }
    const BuildSettings& settings() override { return settings_; }

    // What the user copied or pasted in the page becomes the page's copy too.
    void noteClipboard(const Text& text) { clipboard_ = text; }

  private:
    Text clipboard_;
    BuildSettings settings_;
};

}  // namespace nk::web
