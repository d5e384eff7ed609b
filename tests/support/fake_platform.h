#pragma once
// A recording platform for tests: scripted input-box answers, a settable clock,
// its own clipboard, a fake opener and files in a temporary folder of its own.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/posix_platform.h"
#include "tests/support/temp_folder.h"

namespace nk::test {

struct Shown {
    Text text, caption;
};
struct Asked {
    Text prompt, caption, initial;
};

class FakePlatform : public PosixPlatform {
    TempFolder folder_{"nkalo-test"};  // first: root names it

  public:
    FakePlatform();

    // ---- scripting ----
    std::deque<std::optional<Text>> answers;  // nullopt = cancel; none left = cancel
    Text date = u"2026/12/20", time = u"9:05:07";
    std::uint64_t seed = 12345;
    std::optional<bool> openResult;  // unset: success exactly when the path exists
    PrintOutcome printOutcome;       // what every print gives
    // File services made to fail on demand, as a full disk or a lost mount would.
    struct Failing {
        bool exists = false, size = false, read = false, list = false, open = false;
    } failing;
    std::filesystem::path root = folder_.path();  // relative paths are relative to this folder
    // Runs inside every dialog, as events delivered while a modal dialog is open.
    std::function<void()> duringDialog;
    BuildSettings build;

    // ---- records ----
    std::vector<Shown> messages;
    std::vector<Asked> prompts;
    std::vector<Text> printed;
    std::vector<Text> opened;
    std::vector<Text> searched;  // programs looked for on the search path
    Text clipboard;

    // Writes a file (bytes as given) under root and returns its relative path.
    Text writeFile(const std::string& name, const std::string& bytes);
    std::string resolve(const Text& path) const { return osPath(path); }

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override { clipboard = text; }
    Text clipboardText() override { return clipboard; }
    PrintOutcome printLine(const Text& line) override {
        printed.push_back(line);
        return printOutcome;
    }
    Text dateText() override { return date; }
    Text timeText() override { return time; }
    std::uint64_t clockSeed() override { return seed; }
    bool shellOpen(const Text& path) override;
    Text findProgram(const Text& name) override {
        searched.push_back(name);
        return PosixPlatform::findProgram(name);
    }
    bool fileExists(const Text& path) override {
        return !failing.exists && PosixPlatform::fileExists(path);
    }
    std::optional<std::uint64_t> fileSize(const Text& path) override {
        if (failing.size) return std::nullopt;
        return PosixPlatform::fileSize(path);
    }
    ReadStatus readFile(const Text& path, std::string& bytes) override {
        if (failing.read) return ReadStatus::Failed;
        return PosixPlatform::readFile(path, bytes);
    }
    std::vector<Text> listFiles(const Text& pattern) override {
        if (failing.list) return {};
        return PosixPlatform::listFiles(pattern);
    }
    const BuildSettings& settings() override { return build; }

  protected:
    std::string osPath(const Text& path) const override;
};

}  // namespace nk::test
