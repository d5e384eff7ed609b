#pragma once
// The platform of the console program: dialogs on standard error and input,
// the process's own clipboard, lp for printing.
#include <iosfwd>

#include "platform/platform.h"

namespace nk {

class ConsolePlatform : public Platform {
public:
    ConsolePlatform();
    ConsolePlatform(std::istream& in, std::ostream& err);

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override { clipboard_ = text; }
    Text clipboardText() override { return clipboard_; }
    void printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    std::uint64_t clockSeed() override;
    bool fileExists(const Text& path) override;
    std::optional<std::uint64_t> fileSize(const Text& path) override;
    ReadStatus readFile(const Text& path, std::string& bytes) override;
    std::vector<Text> listFiles(const Text& pattern) override;
    bool shellOpen(const Text& path) override;
    const BuildSettings& settings() override { return settings_; }

private:
    std::istream& in_;
    std::ostream& err_;
    Text clipboard_;
    BuildSettings settings_;
};

// The build's own settings (title, company, version, the executable's folder).
BuildSettings defaultBuildSettings();

}  // namespace nk
