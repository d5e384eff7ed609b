#pragma once
// Command handlers. Each takes the words of one command (which it may change
// for its own use) and returns the text spliced in place of the bracket.
#include <cstdint>
#include <optional>

#include "interp/engine.h"

namespace nk::cmd {

// vocabulary.cpp
Text DBG1(Engine&, CommandWords&);
Text COM(Engine&, CommandWords&);
Text ENT(Engine&, CommandWords&);
Text escapeOpen(Engine&, CommandWords&);
Text escapeClose(Engine&, CommandWords&);
Text escapeSlash(Engine&, CommandWords&);
// stores.cpp
Text SET(Engine&, CommandWords&);
Text GET(Engine&, CommandWords&);
Text EARLYVAL(Engine&, CommandWords&);
// calc.cpp
Text CAL(Engine&, CommandWords&);
Text GETWORD(Engine&, CommandWords&);
Text HIDE(Engine&, CommandWords&);
// dialogs.cpp
Text MSG(Engine&, CommandWords&);
Text INPUTBOX(Engine&, CommandWords&);
Text PRINT(Engine&, CommandWords&);
Text TIME(Engine&, CommandWords&);
Text DATE(Engine&, CommandWords&);
Text VER(Engine&, CommandWords&);
Text CHKVER(Engine&, CommandWords&);
// radix.cpp
Text HEX(Engine&, CommandWords&);
Text OCT(Engine&, CommandWords&);
Text SINSUU(Engine&, CommandWords&);
// files.cpp
Text FILE(Engine&, CommandWords&);
Text RUN(Engine&, CommandWords&);
Text FILELEN(Engine&, CommandWords&);
Text DIR(Engine&, CommandWords&);

}  // namespace nk::cmd

namespace nk {

// A word's leading number as a 16-bit value, as positions, operation codes and
// the 16-bit stores take it; error 10 and nothing when it does not fit (calc.cpp).
std::optional<std::int16_t> number16(Engine& e, const Text& word);

// File operations that HIDE and the stores reach as well (files.cpp).
bool FILEEXIST(Engine& e, const Text& path);
Text strLoadFile(Engine& e, const Text& path);
std::int16_t intFileRun(Engine& e, const Text& path);

}  // namespace nk
