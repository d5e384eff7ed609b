// MSG, INPUTBOX, PRINT, TIME, DATE, VER and CHKVER.
#include "commands/commands.h"
#include "eval/numbers.h"

namespace nk::cmd {

Text MSG(Engine& e, CommandWords& words) {
    if (words[2].empty()) words[2] = e.nkalo.SOFTNAME;
    e.platform().messageBox(words[1], words[2]);
    return {};
}

Text INPUTBOX(Engine& e, CommandWords& words) {
    Text entered = e.platform().inputBox(words[1], words[2], words[3]);
    // Cancelling gives empty text too, so both fall back to word 4.
    return entered.empty() ? words[4] : entered;
}

// The result is empty however the print went; the user is told by the windows.
Text PRINT(Engine& e, CommandWords& words) {
    e.platform().printLine(words[1]);
    return {};
}

Text TIME(Engine& e, CommandWords& words) {
    return trimBlanks(words[1]).empty() ? e.platform().timeText() : Text();
}

Text DATE(Engine& e, CommandWords& words) {
    return trimBlanks(words[1]).empty() ? e.platform().dateText() : Text();
}

Text VER(Engine&, CommandWords&) { return kLanguageVersion; }

Text CHKVER(Engine& e, CommandWords& words) {
    if (leadingValue(kLanguageVersion) < leadingValue(words[1]))
        e.strNkaloErr(28, u"このプログラムで指定されているﾊﾞｰｼﾞｮﾝは、" + words[1] + u"以上です");
    return {};
}

}  // namespace nk::cmd
