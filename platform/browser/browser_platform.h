#pragma once
// The platform of the page: its own modal message and input boxes (the run waits
// for them as for the desktop's), the browser's clipboard with the page's own
// copy for reads, new tabs for "open" of a URL,
// files in the page's memory (chosen or dropped by the user), the page's folder
// as the program's folder. It starts no programs and shows nothing of its own.
#include "platform/browser/memory_files.h"
#include "platform/platform.h"

namespace nk::web {

class BrowserPlatform : public Platform {
  public:
    explicit BrowserPlatform(const Text& pageFolder);

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override;
    Text clipboardText() override { return clipboard_; }
    PrintOutcome printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    std::uint64_t clockSeed() override;
    bool fileExists(const Text& path) override { return files_.exists(path); }
    std::optional<std::uint64_t> fileSize(const Text& path) override;
    ReadStatus readFile(const Text& path, std::string& bytes) override;
    std::vector<Text> listFiles(const Text& pattern) override { return files_.matching(pattern); }
    bool shellOpen(const Text& path) override;
    // A page starts no programs.
    Text findProgram(const Text&) override { return {}; }
    const BuildSettings& settings() override { return settings_; }

    MemoryFiles& files() { return files_; }
    // What the user copied or pasted in the page becomes the page's copy too.
    void noteClipboard(const Text& text) { clipboard_ = text; }

  private:
    Text clipboard_;
    MemoryFiles files_;
    BuildSettings settings_;
};

}  // namespace nk::web
