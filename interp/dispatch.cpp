// strNkaloCommand: the command table the engine was made with, first match wins.
#include "interp/engine.h"

namespace nk {

Text Engine::strNkaloCommand(CommandWords& words) {
    if (const CommandRow* row = findCommand(language_.commands, words[0]))
        return row->run(*this, words);
    strNkaloErr(5, words[0]);  // word 0 exactly as split
    return {};
}

}  // namespace nk
