/*
 * Stands in for the user and the desktop: dialogs are recorded and answered from a queue, and
 * relative file names are placed under the temporary root.
 */
#include "tests/support/fake_platform.h"

#include <fstream>

#include "platform/build_settings.h"

namespace nk::test {

// The program's own title and version, in a folder that is not there.
FakePlatform::FakePlatform() : build(buildSettings(u"/opt/pokoran")) {}

// "a.txt" becomes root/a.txt; empty and absolute paths pass unchanged.
std::string FakePlatform::osPath(const Text& path) const {
    const std::string p = toUtf8(path);
    if (p.empty() || p[0] == '/') return p;
    return (root / p).string();
}

Text FakePlatform::writeFile(const std::string& name, const std::string& bytes) {
    const auto full = root / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return fromUtf8(name);
}

void FakePlatform::messageBox(const Text& text, const Text& caption) {
    messages.push_back({text, caption});
    if (duringDialog) duringDialog();
}

Text FakePlatform::inputBox(const Text& prompt, const Text& caption, const Text& initial) {
    // Recorded before the hook runs, so the hook can see this prompt, and answers are read after
    // it, so it can still add one.
    prompts.push_back({prompt, caption, initial});
    if (duringDialog) duringDialog();
    if (answers.empty()) return {};
    auto a = answers.front();
    answers.pop_front();
    return a.value_or(Text());
}

bool FakePlatform::shellOpen(const Text& path) {
    // failing.open overrides openResult, and only successful opens are recorded.
    const bool ok = !failing.open && openResult.value_or(fileExists(path));
    if (ok) opened.push_back(path);
    return ok;
}

}  // namespace nk::test
