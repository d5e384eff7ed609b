// The program's side of the PNG writer: the module is loaded on the first picture.
#include <dlfcn.h>

#include "pictures/png_picture.h"

namespace nkalo {

bool wantsPng(const std::string& file) {
    if (file.size() < 4) return false;
    std::string end = file.substr(file.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

std::optional<std::string> pngPicture(const nk::ui::graph::PictureLayout& layout,
                                      const nk::ui::graph::SvgCanvas& area,
                                      const std::string& programFolder, std::string& note) {
    const std::string path = programFolder + "/" + kPngModulePath;
    // Kept loaded: a process draws one picture, and the module holds fontconfig's state.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<PngEntry>(::dlsym(module, kPngEntryName)) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        note = "cannot load the PNG writer " + path + ": " + (why ? why : "no entry point");
        return std::nullopt;
    }
    const PngArea plain{area.width(), area.height(), &area.marks()};
    std::string bytes;
    if (!entry(&layout, &plain, &bytes, &note)) return std::nullopt;
    return bytes;
}

}  // namespace nkalo
