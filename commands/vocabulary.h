#pragma once
// The words of the language as data, in one place: the command table, HIDE's
// functions, the stores of SET and GET with the NKALO store's keys. The
// dispatcher, HIDE, SET and GET look words up here, and the tests and the fuzz
// dictionary read the same tables instead of typing the words again.
#include <span>
#include <string_view>

#include "interp/engine.h"

namespace nk {

// Every command name and alias, in the order the dispatcher tries them.
std::span<const CommandRow> commandTable();
// HIDE's functions by the name in word 1; args counts the words from word 2 on.
std::span<const CommandRow> hideTable();

// A store of SET and GET, by the name in word 1.
struct StoreRow {
    std::u16string_view name;
    void (*set)(Engine&, CommandWords&);
    Text (*get)(Engine&, CommandWords&);  // none: GET gives empty text
};
std::span<const StoreRow> storeTable();

// A key of the NKALO store, by the name in word 2.
struct KeyRow {
    std::u16string_view name;
    Text (*get)(Engine&);
    void (*set)(Engine&, const Text&);  // none: read-only, SET gives error 9
};
std::span<const KeyRow> nkaloKeyTable();
// The keys of the WIN store.
std::span<const std::u16string_view> clipboardKeys();

// The command table and the evaluator, as an engine is made with them.
const Language& nkaloLanguage();

}  // namespace nk
