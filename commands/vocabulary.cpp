// The command table, and the commands that need nothing beyond it: DBG1, COM,
// ENT and the escape words.
#include "commands/vocabulary.h"

#include <string>

#include "commands/commands.h"
#include "eval/eval.h"

namespace nk {

namespace {

// First match wins; names are compared after trimming and upper-casing word 0.
// args: the argument words each reads (-1: any, or as HIDE's own table says).
constexpr CommandRow kCommands[] = {
    {u"DBG1", cmd::DBG1, 0},       {u"COM", cmd::COM, -1},
    {u"", cmd::COM, -1},           {u"MSG", cmd::MSG, 2},
    {u"MSGBOX", cmd::MSG, 2},      {u"メッセージ", cmd::MSG, 2},
    {u"SET", cmd::SET, 3},         {u"設定", cmd::SET, 3},
    {u"GET", cmd::GET, 2},         {u"取得", cmd::GET, 2},
    {u"TIME", cmd::TIME, 1},       {u"時間", cmd::TIME, 1},
    {u"DATE", cmd::DATE, 1},       {u"日にち", cmd::DATE, 1},
    {u"PRINT", cmd::PRINT, 1},     {u"印刷", cmd::PRINT, 1},
    {u"CAL", cmd::CAL, 1},         {u"計算<16>", cmd::CAL, 1},
    {u"GETWORD", cmd::GETWORD, 3}, {u"文字取出", cmd::GETWORD, 3},
    {u"FILELEN", cmd::FILELEN, 1}, {u"ファイルサイズ", cmd::FILELEN, 1},
    {u"VER", cmd::VER, 0},         {u"INPUTBOX", cmd::INPUTBOX, 4},
    {u"ENT", cmd::ENT, 0},         {u"EARLYVAL", cmd::EARLYVAL, 0},
    {u"CHKVER", cmd::CHKVER, 1},   {u"FILE", cmd::FILE, 1},
    {u"RUN", cmd::RUN, 2},         {u"進数", cmd::SINSUU, 3},
    {u"HEX", cmd::HEX, 1},         {u"16進数", cmd::HEX, 1},
    {u"16進", cmd::HEX, 1},        {u"OCT", cmd::OCT, 1},
    {u"8進数", cmd::OCT, 1},       {u"DIR", cmd::DIR, 1},
    {u"HIDE", cmd::HIDE, -1},      {u"(", cmd::escapeOpen, 0},
    {u")", cmd::escapeClose, 0},   {u"SURASSYU", cmd::escapeSlash, 0},
};

constexpr Language kLanguage{kCommands, SetSignTable, dblCalMain};

}  // namespace

std::span<const CommandRow> commandTable() { return kCommands; }

const Language& nkaloLanguage() { return kLanguage; }

namespace cmd {

Text DBG1(Engine& e, CommandWords& words) {
    Text listing;
    for (int k = 0; k <= 10; ++k) {
        listing += CRLF;
        const std::string num = std::to_string(k);
        listing.append(num.begin(), num.end());
        listing += u':';
        listing += words[static_cast<std::size_t>(k) + 1];
    }
    e.platform().messageBox(listing, e.platform().settings().title);
    return listing;
}

Text COM(Engine&, CommandWords&) { return {}; }
Text ENT(Engine&, CommandWords&) { return CRLF; }
Text escapeOpen(Engine&, CommandWords&) { return u"[(]"; }
Text escapeClose(Engine&, CommandWords&) { return u"[)]"; }
Text escapeSlash(Engine&, CommandWords&) { return u"[SURASSYU]"; }

}  // namespace cmd
}  // namespace nk
