#pragma once
// Where a picture is written: into an ordinary file whole or not at all (a
// temporary file beside it, renamed into place, the old picture kept when that
// fails), or as it is into a device or one of the process's own streams
// (/dev/null, /dev/stdout). nkalo --plot -o and the graph window's 画像を保存…
// both write through it.
#include <string>
#include <string_view>

namespace nkalo {

// False with the reason when the picture could not be written.
bool writePicture(const std::string& file, std::string_view bytes, std::string& reason);

}  // namespace nkalo
