#pragma once
// What the engine needs of the outside world. The program, the console tool and
// the tests each supply their own implementation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/text.h"

namespace nk {

struct BuildSettings {
    Text title;    // application title
    Text company;  // company name of the version information
    int major = 0, minor = 0, revision = 0;
    Text programFolder;  // folder that holds the program file, without a final separator
};

enum class ReadStatus { Ok, Missing, Failed };

// How a print went. A platform shows nothing of it: the windows' gate tells the
// user when a page did not go out.
struct PrintOutcome {
    enum Kind { Printed, NoPrinter, NoPrintSupport, Failed } kind = Printed;
    Text printer;  // the printer it went to, when the platform knows
    Text reason;   // why it did not go out, in the system's words, when it says
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Modal: returns once the user has closed it. The text may hold CR LF.
    virtual void messageBox(const Text& text, const Text& caption) = 0;
    // Modal: the text entered, "" when cancelled.
    virtual Text inputBox(const Text& prompt, const Text& caption, const Text& initial) = 0;

    virtual void setClipboardText(const Text& text) = 0;
    virtual Text clipboardText() = 0;  // "" when the clipboard holds no text

    // One line on the default printer, page output at once.
    virtual PrintOutcome printLine(const Text& line) = 0;

    virtual Text dateText() = 0;  // local date, yyyy/MM/dd
    virtual Text timeText() = 0;  // local time, H:mm:ss
    // Seeds RND's generator once per engine: changes with the clock, and
    // between two calls at one instant where the system has randomness to add.
    virtual std::uint64_t clockSeed() = 0;

    // Paths reach the operating system unchanged (UTF-8), relative ones
    // relative to the current directory.
    virtual bool fileExists(const Text& path) = 0;  // file or folder
    virtual std::optional<std::uint64_t> fileSize(const Text& path) = 0;
    virtual ReadStatus readFile(const Text& path, std::string& bytes) = 0;
    // Names (without folder) of the ordinary, not hidden files matching the pattern's last part.
    virtual std::vector<Text> listFiles(const Text& pattern) = 0;
    // Open a document or program with the desktop's handler; false when nothing was started.
    virtual bool shellOpen(const Text& path) = 0;
    // Full path of a program on the search path, "" when there is none there.
    virtual Text findProgram(const Text& name) = 0;

    virtual const BuildSettings& settings() = 0;
};

}  // namespace nk
