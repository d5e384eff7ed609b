// The line editor module's one entry point.
#include "cli/line_editor_module.h"

#include "cli/line_editor.h"

namespace nkalo {
namespace {

// The void pointer is a LineEditor that open allocates and close deletes, so each open needs
// exactly one close.
constexpr LineEditorCalls kCalls{
    [](std::FILE* terminal) -> void* { return new LineEditor(terminal); },
    [](void* editor, const char* prompt, bool remembered, std::string* line) {
        std::optional<std::string> got = static_cast<LineEditor*>(editor)->read(prompt, remembered);
        // At the end of input the caller's string stays untouched.
        if (got) *line = std::move(*got);
        return got.has_value();
    },
    [](void* editor) { delete static_cast<LineEditor*>(editor); },
};

}  // namespace
}  // namespace nkalo

// C linkage keeps the name unmangled, so dlsym finds it by kLineEditorEntryName.
extern "C" __attribute__((visibility("default"))) const nkalo::LineEditorCalls*
nkalo_line_editor() {
    return &nkalo::kCalls;
}
