// Placeholder until the file commands land.
#include "commands/commands.h"

namespace nk {

bool FILEEXIST(Engine& e, const Text& path) { return e.platform().fileExists(path); }
Text strLoadFile(Engine&, const Text&) { return {}; }
std::int16_t intFileRun(Engine& e, const Text&) { return e.nkalo.False; }

namespace cmd {
Text FILE(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text RUN(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text FILELEN(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text DIR(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
}  // namespace cmd

}  // namespace nk
