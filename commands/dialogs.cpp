// Placeholder until the dialog, clock and version commands land.
#include "commands/commands.h"

namespace nk::cmd {

Text MSG(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text INPUTBOX(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text PRINT(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text TIME(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text DATE(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text VER(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text CHKVER(Engine& e, CommandWords& words) { return unknownCommand(e, words); }

}  // namespace nk::cmd
