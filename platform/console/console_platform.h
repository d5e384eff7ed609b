#pragma once
// The platform of the console program: dialogs on standard error and input,
// the process's own clipboard, lp for printing.
#include <iosfwd>

#include "platform/posix/posix_platform.h"

namespace nk {

class ConsolePlatform : public PosixPlatform {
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
    bool shellOpen(const Text& path) override;
    const BuildSettings& settings() override { return settings_; }

  private:
    std::istream& in_;
    std::ostream& err_;
    bool inputIsTerminal_ = false;  // the input is the terminal the user types on
    Text clipboard_;
    BuildSettings settings_;
};

// The build's own settings (title, company, version, the executable's folder).
BuildSettings defaultBuildSettings();

}  // namespace nk
