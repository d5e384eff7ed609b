/*
 * Makes a uniquely named folder when a TempFolder is built, deletes it with its contents in the
 * destructor, and reads files back as raw bytes.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nk::test {

TempFolder::TempFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside `name` itself, so afterwards it holds the real folder.
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make " + name + ": " + std::strerror(errno));
    path_ = name;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // With an error code a failed removal cannot throw from the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nk::test
