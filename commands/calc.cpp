// Placeholder until the calculation commands land.
#include "commands/commands.h"
#include "eval/eval.h"
#include "eval/numbers.h"

namespace nk::cmd {

Text CAL(Engine& e, CommandWords& words) { return strCalHumanWatchVal(numberText(dblCalMain(e, words[1]))); }
Text GETWORD(Engine& e, CommandWords& words) { return unknownCommand(e, words); }
Text HIDE(Engine& e, CommandWords& words) { return unknownCommand(e, words); }

}  // namespace nk::cmd
