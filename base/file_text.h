#pragma once
// Text files as the engine reads them (FILE, RUN, the nkalo program file): the
// bytes of UTF-8 or of Windows' Shift_JIS, whatever their line ends.
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace nk {

// A file's bytes as text: UTF-8 when valid (BOM dropped), else Shift_JIS; lines
// joined with CR LF, no final line end. Nothing when the bytes cannot be decoded,
// and reason, when given, then receives what is missing.
std::optional<Text> decodeFileText(std::string_view bytes, std::string* reason = nullptr);

}  // namespace nk
