#pragma once
// The windows' own texts: the calculator's entries and messages and its function
// menu, the graph window's caption, message and sample formulas. The Qt windows,
// the page and the console show these, and the rules compose with them.
#include <array>

namespace nk::ui {

inline constexpr const char16_t* kFailedSuffix = u"= <計算できません>";
inline constexpr const char16_t* kNoSelection = u"計算結果を指定してください";
inline constexpr const char16_t* kNoFormula = u"計算式が入力されていませんでした";
inline constexpr const char16_t* kDetailsTitle = u"計算結果";

// The entries of the hidden list `lstFunc`, in menu order; the name between the
// parentheses is what the menu inserts.
inline constexpr std::array<const char16_t*, 35> kFunctionEntries = {
    u"絶対値(ABS)",
    u"アークタンジェント(ATN)",
    u"コサイン(COS)",
    u"指数関数(EXP)",
    u"最小の負の整数(FIX)",
    u"最大の負の整数(INT)",
    u"自然対数(LOG)",
    u"サイン(SIN)",
    u"平方根(SQR)",
    u"タンジェント(TAN)",
    u"セカント(Sec)",
    u"コセカント(Cosec)",
    u"コタンジェント(Cotan)",
    u"アークサイン(Arcsin)",
    u"アークコサイン(Arccos)",
    u"アークセカント(Arcsec)",
    u"アークコセカント(Arccosec)",
    u"アークコタンジェント(Arccotan)",
    u"双曲線サイン(HSin)",
    u"双曲線コサイン(HCos)",
    u"双曲線タンジェント(HTan)",
    u"双曲線セカント(HSec)",
    u"双曲線コセカント(HCosec)",
    u"双曲線コタンジェント(HCotan)",
    u"双曲線アークサイン(HArcsin)",
    u"双曲線アークコサイン(HArccos)",
    u"双曲線アークタンジェント(HArctan)",
    u"双曲線アークセカント(HArcsec)",
    u"双曲線アークコセカント(HArccosec)",
    u"双曲線アークコタンジェント(HArccotan)",
    u"乱数(RND)",
    u"正負を見分ける(SGN)",
    u"税金(TAX)",
    u"税金混み(TAXIN)",
    u"税金を除く(TAXRM)",
};

}  // namespace nk::ui

namespace nk::ui::graph {

inline constexpr const char16_t* kTitle = u"ぽこらんvev（グラフモード）";
// Beyond the designed pop-up menu: the graph as a picture to keep, and what is
// said when it cannot be (each message is followed by the file's name or the reason).
inline constexpr const char16_t* kSaveImageItem = u"画像を保存…";
inline constexpr const char16_t* kCopyImageItem = u"画像をコピー";
inline constexpr const char16_t* kImageNotSaved = u"画像を保存できませんでした。";
inline constexpr const char16_t* kImageEnding = u"名前の終わりを .png か .svg にしてください。";
inline constexpr const char16_t* kImageNotMade = u"画像を作れませんでした。";
inline constexpr const char16_t* kImageFilters = u"PNG 画像 (*.png);;SVG 画像 (*.svg)";
inline constexpr const char16_t* kOutOfRange =
    u"答えが表示範囲外です\r\n表示可能範囲は -30000から30000までの間です";
inline constexpr std::array<const char16_t*, 10> kSampleFormulas = {
    u"X+1",      u"100/X",      u"X^2",
    u"X^2+5X+6", u"X^3-5X^2+6", u"2^X",
    u"Sin(X度)", u"Tan(X度)",   u"Sin(X度)^2+Cos(X度)^2",
    u"Log(X)"};

}  // namespace nk::ui::graph
