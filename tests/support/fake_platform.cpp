#include "tests/support/fake_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/posix_files.h"

namespace nk::test {

FakePlatform::FakePlatform() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nkalo-test-XXXXXX").string();
    // Without its folder every file test would read and write where it runs.
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("FakePlatform: cannot make " + tmpl + ": " + std::strerror(errno));
    root = tmpl;
    build.title = u"ぽこらんvev";
    build.company = u"";
    build.major = 1;
    build.minor = 3;
    build.revision = 0;
    build.programFolder = u"/opt/pokoran";
}

FakePlatform::~FakePlatform() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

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
    prompts.push_back({prompt, caption, initial});
    if (duringDialog) duringDialog();
    if (answers.empty()) return {};
    auto a = answers.front();
    answers.pop_front();
    return a.value_or(Text());
}

bool FakePlatform::shellOpen(const Text& path) {
    const bool ok = !failing.open && openResult.value_or(fileExists(path));
    if (ok) opened.push_back(path);
    return ok;
}

}  // namespace nk::test
