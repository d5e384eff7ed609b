// strNkaloCommand: the command table the engine was made with, first match wins.
#include "interp/engine.h"

namespace nk {

Text Engine::strNkaloCommand(CommandWords& words) {
    // Names are compared after trimming and upper-casing word 0.
    const TextView name = trimmedBlanks(words[0]);
    for (const CommandRow& row : language_.commands)
        if (equalsRaised(name, row.name)) return row.run(*this, words);
    strNkaloErr(5, words[0]);  // word 0 exactly as split
    return {};
}

}  // namespace nk
