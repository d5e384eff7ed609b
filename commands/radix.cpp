// Placeholder until the radix commands land.
#include "commands/commands.h"

namespace nk::cmd {

Text HEX(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text OCT(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text SINSUU(Engine& e, CommandWords& words) { return unknownCommand(e, words); }

}  // namespace nk::cmd
