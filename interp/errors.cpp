/*
 * Turns an error number into the state a run is judged by: a raised flag, a running count, a
 * capped list of numbers and a growing report text. Errors enter through strNkaloErr, which takes
 * the fixed wording from the message table; an allocation failure joins the same path as error 10.
 * Raising an error neither throws nor unwinds: the caller returns by itself, and the scan stops
 * because it finds ErrMsg no longer empty.
 */
#include <algorithm>
#include <new>
#include <string>

#include "interp/engine.h"

namespace nk {

namespace {

// The blanks inside each message are part of it.
constexpr const char16_t* kMessages[] = {
    u"nKalo.strGetData                ;括弧の終了文字が見つかりません",                         // 1
    u"nKalo.strGetData                ;括弧を閉じる記号が記入されていません",                   // 2
    u"nKalo.strGetData                ;検索開始位置が不適当です",                               // 3
    u"nKalo.strGetCommand             ;コマンド内の/（スラッシュ）は１０個までにしてください",  // 4
    u"nKalo.strNkaloCommand           ;不明なコマンドが要請されました",                         // 5
    u"nKalo.strGetData                ;因数の中の、終わり括弧が不明です",                       // 6
    u"nKalo.strGetData                ;終わり括弧が見つかりません",                             // 7
    u"nKalo.strnkaloCommandLast       ;不明なコマンドが要請されました",                         // 8
    u"nKalo.strnkaloCommand[SET/NKALO];保存先が見つかりません",                                 // 9
    u"nKalo.caldblKeisan              :オーバーフローなどのエラーが発生しました",  // 10
    u"nKalo.chkKakkoSuu               ;因数の中の、終わり括弧が不明です",          // 11
    u"nKalo.caldblKeisan              ;括弧の数が合いません",                      // 12
    u"nKalo.strnkaloCommand[GET/NKALO];参照先が見つかりません",                    // 13
    u"nKalo.strNkaloCommand[SET/USR]  ;変数の格納できる番号は10までです",          // 14
    u"nKalo.strNkaloCommand[GET/USR]  ;変数が格納されているのは10までです",        // 15
    u"nKalo.strNkaloCommand[SET/USR]  :変数が格納できる値に負の値はありません",    // 16
    u"nKalo.strNkaloCommand[GET/USR]  ;変数が格納できる値に負の値はありません",    // 17
    u"nKalo.intGetHowManySign         ;検索する文字が見つかりません",              // 18
    u"nKalo.caldblKeisan   [CAL]      :「0」で割ることは出来ません",               // 19
    u"nKalo.strNkaloCommand[GETWORD]  ;取り出し開始位置が、取り出し終了位置より後ろに来ています",  // 20
    u"nKalo.intJump                   ;指定された位置が見つかりません",             // 21
    u"nKalo.strNkaloCommand[FILELEN]  :指定されたファイルが見つかりません",         // 22
    u"nKalo.strNkaloCommand[SET/FILE] ;指定されたファイルが見つかりません",         // 23
    u"nKalo.strNkaloCommand[SET]      ;指定されたデーターが見つかりません",         // 24
    u"nKalo.strGetData                :括弧が変です",                               // 25
    u"nKalo.strGetCommand           :引数の数が多すぎます",                         // 26
    u"nKalo.calDblFunction             ;超越関数で、０で割られた可能性が高いです",  // 27
    u"nKalo.strNkaloCommand[CHKVER]     ;最新のNKALOをお使いください",              // 28
    u"nKalo.calUsrDibidItem             ;値が大きすぎて計算できません",             // 29
    u"nKalo.calDblFunction              "
    u";SQR(ルート)の中にマイナスの値が来ています、これは、数学では許可されていません",  // 30
    u"nKalo.calDblFunction              "
    u";Logの中にマイナスの値が来ています、これは、数学では許可されていません",  // 31
    u"nKalo.calDblFunction              "
    u";Logの中に「0」が来ています、これは、数学では許可されていません",  // 32
    u"nKalo.calDblFunction               "
    u";数学関数式が見つかりません、このエラーが出た場合は、作者に連絡してください",          // 33
    u"nKalo.intFileRun               ;ファイルを実行できません",                             // 34
    u"nKalo.strLoadFile               ;ファイルが見つかりません",                            // 35
    u"nKalo.strLoadFile                 ;他のソフト等で既にファイルが使用中になっています",  // 36
    u"nKalo.strSinsuu                   :進数変換できません",                                // 37
    u"nKalo.dblCalMain                  ;数字として認識できません",                          // 38
};

constexpr const char16_t* kFallback =
    u"nKalo.strNkaloErr               "
    u";エラーコードが認識できません（このメッセージが出た場合、作者にメールをくださるようお願い申し"
    u"上げます）";

}  // namespace

Text errorMessage(int number) {
    // Numbers count from 1 and rows from 0, so error 7 reads kMessages[6]. The 38 is the table's
    // length written by hand: a row added at the end stays unreachable until it is raised too.
    if (number >= 1 && number <= 38) return kMessages[number - 1];
    return kFallback;
}

// The flag, the count and the number are recorded before the length check, so an error whose
// message is dropped still fails the run.
void Engine::strNkaloErr(int number, const Text& argument) {
    ErrFlag = true;
    ++errorsRaised_;
    if (errorNumbers_.size() < limits_.errorNumbers) errorNumbers_.push_back(number);
    // An evaluation goes on after its errors and may raise thousands, each naming
    // a long argument: the first ones are kept, up to a bound.
    const std::size_t bound = limits_.errMsgLength;
    if (ErrMsg.size() >= bound) return;
    ErrMsg += CRLF;
    ErrMsg += u"エラー番号";
    // As a number text: a blank before the digits, a minus instead for a negative.
    const std::string digits =
        std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    // The digits were made without their sign, so it is put back here: 7 gives " 7" and -7 gives
    // "-7". Negating as long long keeps the lowest int from overflowing.
    ErrMsg += number < 0 ? u'-' : u' ';
    ErrMsg.append(digits.begin(), digits.end());
    ErrMsg += u"：";
    ErrMsg += errorMessage(number);
    ErrMsg += u'(';
    // The argument gets only the room left. With a bound of 100 and 70 characters so far, 30 of it
    // are kept; at 120 the min makes the count 0, where a plain unsigned subtraction would wrap to
    // a huge one. The fixed wording and the final bracket may still pass the bound.
    ErrMsg.append(argument, 0, bound - std::min(bound, ErrMsg.size()));
    ErrMsg += u')';
}

// A run that exhausts memory ends as an overflow does. Unwinding has given
// back what the run held, so the message has room again.
#if defined(__cpp_exceptions)
void Engine::outOfMemory() {
    // Recording the error can itself allocate. guarded calls this from its catch handler, so a
    // second bad_alloc let through here would leave the run uncaught.
    try {
        strNkaloErr(10, u"");
    } catch (const std::bad_alloc&) {
        // Needs no memory, so the run counts as failed even when its message is missing or cut
        // short.
        ErrFlag = true;
    }
}
#endif

}  // namespace nk
