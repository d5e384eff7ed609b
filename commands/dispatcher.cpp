/*
 * Picks the handler for one command by its word 0 and runs it, and also holds a few handlers too
 * small to live elsewhere. `Engine::strNkaloCommand` walks a fixed table in which several names
 * may share a handler, passes itself and the words on, and returns the handler's text; a name
 * without a row raises an error instead.
 */
#include <string_view>

#include "commands/commands.h"

namespace nk {

namespace {

struct Row {
    std::u16string_view name;
    cmd::Handler run;
};

// First match wins; names are compared after trimming and upper-casing word 0.
constexpr Row kCommands[] = {
    {u"DBG1", cmd::DBG1},
    {u"COM", cmd::COM},
    {u"", cmd::COM},
    {u"MSG", cmd::MSG},
    {u"MSGBOX", cmd::MSG},
    {u"メッセージ", cmd::MSG},
    {u"SET", cmd::SET},
    {u"設定", cmd::SET},
    {u"GET", cmd::GET},
    {u"取得", cmd::GET},
    {u"TIME", cmd::TIME},
    {u"時間", cmd::TIME},
    {u"DATE", cmd::DATE},
    {u"日にち", cmd::DATE},
    {u"PRINT", cmd::PRINT},
    {u"印刷", cmd::PRINT},
    {u"CAL", cmd::CAL},
    {u"計算<16>", cmd::CAL},
    {u"GETWORD", cmd::GETWORD},
    {u"文字取出", cmd::GETWORD},
    {u"FILELEN", cmd::FILELEN},
    {u"ファイルサイズ", cmd::FILELEN},
    {u"VER", cmd::VER},
    {u"INPUTBOX", cmd::INPUTBOX},
    {u"ENT", cmd::ENT},
    {u"EARLYVAL", cmd::EARLYVAL},
    {u"CHKVER", cmd::CHKVER},
    {u"FILE", cmd::FILE},
    {u"RUN", cmd::RUN},
    {u"進数", cmd::SINSUU},
    {u"HEX", cmd::HEX},
    {u"16進数", cmd::HEX},
    {u"16進", cmd::HEX},
    {u"OCT", cmd::OCT},
    {u"8進数", cmd::OCT},
    {u"DIR", cmd::DIR},
    {u"HIDE", cmd::HIDE},
    {u"(", cmd::escapeOpen},
    {u")", cmd::escapeClose},
    {u"SURASSYU", cmd::escapeSlash},
};

}  // namespace

Text unknownCommand(Engine& e, const CommandWords& words) {
    // Reports word 0 as written, untrimmed.
    e.strNkaloErr(5, words[0]);
    return {};
}

Text Engine::strNkaloCommand(CommandWords& words) {
    // This is a view into `words[0]`, so it is read only before the handler runs, which may change
    // the words. A blank word 0 matches the empty name and gives nothing, without an error.
    const TextView name = trimmedBlanks(words[0]);
    for (const Row& row : kCommands)
        if (equalsRaised(name, row.name)) return row.run(*this, words);
    return unknownCommand(*this, words);
}

namespace cmd {

// Labels run one behind the words: 0 shows `words[1]` and 10 shows `words[11]`.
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
// Gives the escape itself back, so the spliced text holds no bare bracket.
Text escapeOpen(Engine&, CommandWords&) { return u"[(]"; }
Text escapeClose(Engine&, CommandWords&) { return u"[)]"; }
Text escapeSlash(Engine&, CommandWords&) { return u"[SURASSYU]"; }

}  // namespace cmd
}  // namespace nk
