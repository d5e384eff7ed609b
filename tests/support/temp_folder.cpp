/*
 * Makes a uniquely named folder that is deleted with its contents on destruction, and reads files
 * back unchanged.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nk::test {

TempFolder::TempFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own buffer.
    if (!::mkdtemp(name.data())) {
        const std::string why = "cannot make " + name + ": " + std::strerror(errno);
#if defined(__cpp_exceptions)
        throw std::runtime_error(why);
#else
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
#endif
    }
    path_ = name;
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is ignored; a throw from a destructor would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nk::test
