#pragma once
// What the windows' controls say: each one's caption (an & before its access
// key) and tooltip, by the control's name. The Qt windows and the page both
// take them from here, so a caption changes in every home at once.
#include <string_view>

namespace nk::ui {

struct ControlTexts {
    std::string_view name;
    const char16_t* caption;  // nullptr: it has none
    const char16_t* tip;      // nullptr: it has none
};

inline constexpr ControlTexts kControlTexts[] = {
    // the calculator window
    {"m_file", u"ファイル(&F)", nullptr},
    {"m_file_exit", u"終了", nullptr},
    {"m_func", u"数学関数(&M)", nullptr},
    {"m_help", u"ヘルプ(&H)", nullptr},
    {"m_help_help", u"ヘルプ", nullptr},
    {"m_help_version", u"バージョン情報", nullptr},
    {"lisAns", nullptr, u"ここに答えが出ます"},
    {"txtInp", nullptr, u"ここに計算式を入力して、リターンキーを押してください"},
    {"comCalSt", u"計算開始(&S)", u"計算を開始します"},
    {"comToClipBoard", u"答えをｸﾘｯﾌﾟ ﾎﾞｰﾄﾞへ(&C)", nullptr},
    {"comIns", u"問題を入力位置へ張付(&I)", nullptr},
    // %1: the key that opens the graph window (Alt+M is the menu's)
    {"comGrafu", u"ｸﾞﾗﾌﾓｰﾄﾞ(&M)", u"グラフ表示をします（%1）"},
    {"comExit", u"終了(&E)", nullptr},
    // the About box
    {"cmdSysInfo", u"ｼｽﾃﾑ情報(&S)...", nullptr},
    // the graph window
    {"Label4", u"X軸の左端", nullptr},
    {"Label5", u"X軸の右端", nullptr},
    {"Label7", u"表示する幅", nullptr},
    {"ComAutoSize", u"Y軸の上端、下端を適切化(&A)", nullptr},
    {"Label8", u"Y軸の上端", nullptr},
    {"Label9", u"Y軸の下端", nullptr},
    {"Label10", u"表示する幅", nullptr},
    {"chkErr", u"エラーメッセージの表示", nullptr},
    {"Check1", u"ﾍﾟｲﾝﾄ", u"グラフ上に文字を書き込めます（書き込み中はグラフを書きません）"},
    {"Label1", u"式", nullptr},
    {"Label2", u"f(x)=", nullptr},
    {"ComCul", u"計算開始(&S)", nullptr},
    {"ComNormal", u"ﾉｰﾏﾙﾓｰﾄﾞ(&M)", nullptr},
    // its pop-up menu
    {"MnuMrbCal", u"計算式の変更", nullptr},
    {"MnuMrbPaint", u"ペイントモード", nullptr},
    {"MnuMrbToolVisible", u"ツールの表示", nullptr},
    {"MnuMrbtvX", u"X軸バー", nullptr},
    {"MnuMrbtvY", u"Ｙ軸バー", nullptr},
    {"MnuMrbtvZiku", u"軸値", nullptr},
    {"MnuMrbtvSiki", u"式", nullptr},
    {"MnuMrbtvAllToolTrue", u"すべてのツールを表示", nullptr},
    {"MnuMrbtvAllToolFalse", u"すべてのツールを非表示", nullptr},
    {"MnuMrbSample", u"サンプルグラフ", nullptr},
};

// Never defined: a constant evaluation that reaches it does not compile.
void noTextsForThisControl();

// A control's row; a name without one does not compile.
consteval const ControlTexts& controlTexts(std::string_view name) {
    for (const ControlTexts& t : kControlTexts)
        if (t.name == name) return t;
    noTextsForThisControl();
    return kControlTexts[0];
}
consteval const char16_t* captionOf(std::string_view name) { return controlTexts(name).caption; }
consteval const char16_t* tipOf(std::string_view name) { return controlTexts(name).tip; }

}  // namespace nk::ui
