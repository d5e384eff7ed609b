#pragma once
// The platform of the console program: dialogs on standard error and input,
// the process's own clipboard, lp for printing (how a print went is the
// caller's to tell).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/posix/posix_platform.h"

namespace nk {

// Control characters and escape sequences shown as a terminal user can read
// them ("^[" for ESC, "^G", "^M" for a CR that ends no line), so that a text
// (a pasted ESC[2J, say) cannot clear the screen or move the cursor. Line
// ends and tabs stay.
Text withVisibleControls(TextView text);

class ConsolePlatform : public PosixPlatform {
  public:
    ConsolePlatform();
    ConsolePlatform(std::istream& in, std::ostream& err);

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override { clipboard_ = text; }
    Text clipboardText() override { return clipboard_; }
    PrintOutcome printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    bool shellOpen(const Text& path) override;
    const BuildSettings& settings() override { return settings_; }

    // The interactive calculator's terminal: the input box asks through its line
    // editor (nothing at the end of input: Ctrl-D, which cancels that box
    // alone), and the dialogs show control characters visibly.
    using LineSource = std::function<std::optional<std::string>(const std::string& prompt)>;
    void useTerminal(LineSource source) { lines_ = std::move(source); }

  private:
    // An answer read from `in_` after showing `ask`; nothing when cancelled.
    std::optional<std::string> readAnswer(const std::string& ask);

    std::istream& in_;
    std::ostream& err_;
    bool inputIsTerminal_ = false;  // the input is the terminal the user types on
    Text clipboard_;
    BuildSettings settings_;
    LineSource lines_;
};

// The build's own settings (title, company, version, the executable's folder).
BuildSettings defaultBuildSettings();

}  // namespace nk
