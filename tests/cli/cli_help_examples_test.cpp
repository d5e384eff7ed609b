// Every NKALO example of the help document (data/mokuhelp.html), run through
// nkalo. Each row holds an example as the document writes it: the input, what
// the document shows after it, and the output that showing stands for. The test
// checks that the document really states it so, then runs nkalo and compares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"

namespace {

namespace fs = std::filesystem;
using nk::test::ProcessResult;

enum class Mode {
    Text,   // nkalo -e INPUT; the document shows the run's result
    Calc,   // nkalo -c INPUT; the document shows the answer of the entry
    Entry,  // nkalo -c INPUT; the document shows the whole entry
};

struct Row {
    Mode mode;
    std::string input;
    // What follows the example in the document, right after " → " or a cell
    // border. Empty: "<code>" + out + "</code>". "#N": the example stands in the
    // row of error N in the table of error numbers.
    std::string doc;
    std::string out;          // the result (Text), the answer (Calc) or the entry (Entry)
    std::vector<int> errors;  // the error numbers of the report, in order
    std::vector<std::string> before = {};  // -e runs first, each with an empty result
    std::string message = {};              // a dialog text expected on standard error
    std::string stdinText = {};
    bool pattern = false;  // out is a regular expression (clock, dice)
    nk::test::RowAt at{};
};

const std::string kBlank = "<span class=\"blank\">（空）</span>";
const std::string kCrLf = "\r\n";

std::string html(const std::string& s) {
    std::string o;
    for (const char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else
            o += c;
    }
    return o;
}

std::string code(const std::string& s) { return "<code>" + html(s) + "</code>"; }

std::string regexQuote(const std::string& s) {
    static const std::string special = R"(\^$.|?*+()[]{}/)";
    std::string o;
    for (const char c : s) {
        if (special.find(c) != std::string::npos) o += '\\';
        o += c;
    }
    return o;
}

std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> errorNumbers(const std::string& report) {
    std::vector<int> found;
    static const std::regex mark("エラー番号 ?(-?[0-9]+)：");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), mark);
         it != std::sregex_iterator(); ++it)
        found.push_back(std::stoi((*it)[1].str()));
    return found;
}

// True when the document holds the example followed by what the row says it shows.
bool documentStates(const std::string& doc, const Row& row) {
    const std::string ex = code(row.input);
    for (std::size_t at = doc.find(ex); at != std::string::npos; at = doc.find(ex, at + 1)) {
        if (row.doc.size() > 1 && row.doc[0] == '#') {
            const std::string head = "<tr><td>" + row.doc.substr(1) + "</td>";
            const std::size_t tr = doc.rfind("<tr>", at);
            if (tr != std::string::npos && doc.find("</tr>", tr) > at &&
                doc.compare(tr, head.size(), head) == 0)
                return true;
            continue;
        }
        const std::string shown = row.doc.empty() ? code(row.out) : row.doc;
        std::size_t p = at + ex.size();
        for (const std::string sep : {" → ", "</td><td>"}) {
            if (doc.compare(p, sep.size(), sep) == 0) {
                p += sep.size();
                break;
            }
        }
        if (doc.compare(p, shown.size(), shown) == 0) return true;
    }
    return false;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // 1. The calculator window
        Row{Mode::Entry, "1+2", "", "1+2 =  3", {}},
        Row{Mode::Entry, "[GET/USR/1]*2", "", "[CAL/[GET/USR/1]*2] =  0", {}},
        Row{Mode::Entry, "1/0", "", "1/0= <計算できません>", {19}},
        Row{Mode::Calc, "EXIT", "エラー 38", "", {38}},

        // 2. Writing expressions
        Row{Mode::Calc, "10-3+2", "", " 9", {}},
        Row{Mode::Calc, "8/4/2", "", " 1", {}},
        Row{Mode::Calc, "7%3", "", " 1", {}},
        Row{Mode::Calc, "2^10", "", " 1024", {}},
        Row{Mode::Calc, "1<2", "", "-1", {}},
        Row{Mode::Calc, "2==2", "", "-1", {}},
        Row{Mode::Calc, "3<=2", "", " 0", {}},
        Row{Mode::Calc, "2=>2", "", "-1", {}},
        Row{Mode::Calc, "1<>2", "", "-1", {}},
        Row{Mode::Calc, "(1+2)*3", "", " 9", {}},
        Row{Mode::Calc, "1=2", "", " 1", {}},
        Row{Mode::Calc, "7.5%2", "", " 0", {}},
        Row{Mode::Calc, "(-7)%3", "", "-1", {}},
        Row{Mode::Calc, "7%0", "#10", "", {10}},
        Row{Mode::Calc, "1+2*3", "", " 7", {}},
        Row{Mode::Calc, "2^3^2", "", " 64", {}},
        Row{Mode::Calc, "1<2==-1", "", "-1", {}},
        Row{Mode::Calc, "-2^2", "", "-4", {}},
        Row{Mode::Calc, "3*-2", "", "-2", {}},
        Row{Mode::Calc, "2^-1", "", " 0", {}},
        Row{Mode::Calc, "10/-2", "エラー 19", "", {19}},
        Row{Mode::Calc, "3*(-2)", "", "-6", {}},
        Row{Mode::Calc, "2(3+4)", "", " 14", {}},
        Row{Mode::Calc, "(1+2)(3+4)", "", " 21", {}},
        Row{Mode::Calc, "2SIN(30度)", "", " 1", {}},
        Row{Mode::Calc, "2π", "", " 6.28318530717959", {}},
        Row{Mode::Calc, "2 (3)", "", " 2", {}},
        Row{Mode::Calc, "１＋２", "", " 3", {}},
        Row{Mode::Calc, "（１＋２）＊３", "", " 9", {}},
        Row{Mode::Calc, "ｓｉｎ(30度)", "", " .5", {}},
        Row{Mode::Calc, "sin(30度)", "", " .5", {}},
        Row{Mode::Calc, "1,234+1", "", " 1235", {}},
        Row{Mode::Calc, "1 + 2", "", " 3", {}},
        Row{Mode::Calc, "1 2", "", " 12", {}},
        Row{Mode::Calc, "1.2.3", "", " 1.2", {}},
        Row{Mode::Calc, "1*10^5", "", " 100000", {}},
        Row{Mode::Calc, "7\\2", "", " 7", {}},
        Row{Mode::Calc, "()", "", " 0", {}},
        Row{Mode::Calc, "5-", "", " 5", {}},
        Row{Mode::Calc, "(-8)^(1/3)", "エラー 10", "", {10}},
        Row{Mode::Calc, "10^400", "エラー 10", "", {10}},
        Row{Mode::Calc, "0^0", "", " 1", {}},

        // 3. The 35 functions
        Row{Mode::Calc, "SIN(SIN(1))", "", " .745624141665558", {}},
        Row{Mode::Calc, "ABS(-3)", "", " 3", {}},
        Row{Mode::Calc, "ATN(1)", "", " .785398163397448", {}},
        Row{Mode::Calc, "COS(60度)", "", " .5", {}},
        Row{Mode::Calc, "EXP(1)", "", " 2.71828182845905", {}},
        Row{Mode::Calc, "FIX(-2.5)", "", "-2", {}},
        Row{Mode::Calc, "INT(-2.5)", "", "-3", {}},
        Row{Mode::Calc, "LOG(10)", "", " 2.30258509299405", {}},
        Row{Mode::Calc, "SIN(30度)", "", " .5", {}},
        Row{Mode::Calc, "SQR(2)", "", " 1.4142135623731", {}},
        Row{Mode::Calc, "TAN(45度)", "", " 1", {}},
        Row{Mode::Calc, "Sec(60度)", "", " 2", {}},
        Row{Mode::Calc, "Cosec(30度)", "", " 2", {}},
        Row{Mode::Calc, "Cotan(45度)", "", " 1", {}},
        Row{Mode::Calc, "Arcsin(0.5)", "", " .523598775598299", {}},
        Row{Mode::Calc, "Arccos(0.5)", "", " 1.0471975511966", {}},
        Row{Mode::Calc, "Arcsec(2)", "", " 1.0471975511966", {}},
        Row{Mode::Calc, "Arccosec(2)", "", " .523598775598299", {}},
        Row{Mode::Calc, "Arcsin(1)", "", " 1.5707963267949", {}},
        Row{Mode::Calc, "Arcsec(1)", "", " 0", {}},
        Row{Mode::Calc, "Arccotan(1)", "", " .785398163397448", {}},
        Row{Mode::Calc, "HSin(1)", "", " 1.1752011936438", {}},
        Row{Mode::Calc, "HCos(1)", "", " 1.54308063481524", {}},
        Row{Mode::Calc, "HTan(1)", "", " .761594155955765", {}},
        Row{Mode::Calc, "HSec(1)", "", " .648054273663885", {}},
        Row{Mode::Calc, "HCosec(1)", "", " .850918128239322", {}},
        Row{Mode::Calc, "HCotan(1)", "", " 1.31303528549933", {}},
        Row{Mode::Calc, "HArcsin(1)", "", " .881373587019543", {}},
        Row{Mode::Calc, "HArccos(2)", "", " 1.31695789692482", {}},
        Row{Mode::Calc, "HArctan(0.5)", "", " .549306144334055", {}},
        Row{Mode::Calc, "HArcsec(0.5)", "", " 1.31695789692482", {}},
        Row{Mode::Calc, "HArccosec(2)", "", " .481211825059603", {}},
        Row{Mode::Calc, "HArccotan(2)", "", " .549306144334055", {}},
        Row{Mode::Calc, "RND(6)", "1〜6 のどれか", " [1-6]", {}, {}, "", "", true},
        Row{Mode::Calc, "SGN(-0.1)", "", "-1", {}},
        Row{Mode::Calc, "TAX(1000)", "", " 50", {}},
        Row{Mode::Calc, "TAXIN(1000)", "", " 1050", {}},
        Row{Mode::Calc, "TAXRM(1050)", "", " 1000", {}},
        Row{Mode::Calc, "TAXIN(100)", "", " 108", {}, {"[SET/NKALO/TAX/8]"}},
        Row{Mode::Calc, "RND(1)", "", " 1", {}},
        Row{Mode::Calc, "RND(0)", "", " 1", {}},
        Row{Mode::Calc, "TAXRM(9586545)", "", " 8876430.55555556", {}, {"[SET/NKALO/TAX/8]"}},
        Row{Mode::Calc, "HCos(710)", "", " 1.11699738308086+10^308", {}},
        Row{Mode::Calc, "HTan(1000)", "", " 1", {}},
        Row{Mode::Calc, "HArcsin(-100000000)", "", "-19.1138279245123", {}},
        Row{Mode::Calc, "Arccotan(100000000)", "", " 1+10^(-08)", {}},
        Row{Mode::Calc, "HCosec(0.000001)", "", " 999999.999999833", {}},
        Row{Mode::Calc, "HSec(1000)", "", " 0", {}},
        Row{Mode::Calc, "HSin(711)", "エラー 27", "", {27}},
        Row{Mode::Calc, "SIN(180度)", "", " 0", {}},
        Row{Mode::Calc, "COS(90度)", "", " 0", {}},
        Row{Mode::Calc, "SIN(2π)", "", " 0", {}},
        Row{Mode::Calc, "TAN(90度)", "エラー 27", "", {27}},
        Row{Mode::Calc, "Cosec(180度)", "エラー 27", "", {27}},
        Row{Mode::Calc, "SIN(3.14159265358979)", "", " 3.23108914886517+10^-15", {}},
        Row{Mode::Calc, "SIN(30度)^2+COS(30度)^2", "", " 1", {}},
        Row{Mode::Calc, "SIN(1", "エラー 12 と 7", "", {12, 7}},
        Row{Mode::Calc, "TAN(90度)", "#27", "", {27}},
        Row{Mode::Calc, "Cosec(0)", "#27", "", {27}},
        Row{Mode::Calc, "Arcsin(2)", "#27", "", {27}},
        Row{Mode::Calc, "EXP(1000)", "#27", "", {27}},
        Row{Mode::Calc, "SQR(-4)", "#30", "", {30}},
        Row{Mode::Calc, "LOG(-1)", "#31", "", {31}},
        Row{Mode::Calc, "LOG(0)", "#32", "", {32}},

        // 4. Constants and degree marks
        Row{Mode::Calc, "GE*2", "", " 19.6133", {}},
        Row{Mode::Calc, "(E)", "", " 2.71828182845905", {}},
        Row{Mode::Calc, "pai", "", " 3.14159265358979", {}},
        Row{Mode::Calc, "ge", "", " 9.80665", {}},
        Row{Mode::Calc, "30°", "", " .523598775598299", {}},
        Row{Mode::Calc, "E", "エラー 38", "", {38}},

        // 5. How answers are shown, CalFormat
        Row{Mode::Calc, "1+2", "", " 3", {}},
        Row{Mode::Calc, "10/4", "", " 2.5", {}},
        Row{Mode::Calc, "1/3", "", " .333333333333333", {}},
        Row{Mode::Calc, "0-5", "", "-5", {}},
        Row{Mode::Calc, "10^20", "", " 1+10^20", {}},
        Row{Mode::Calc, "1/100000", "", " 1+10^(-05)", {}},
        Row{Mode::Calc, "1/70000", "", " 0.0000142857142857143", {}},
        Row{Mode::Calc, "69.95-60.91", "", " 9.04000000000001", {}},
        Row{Mode::Calc, "SQR(2)^2", "", " 2.00000000000001", {}},
        Row{Mode::Calc, "(E)-EXP(1)", "", "-4.88498130835069+10^-15", {}},
        Row{Mode::Entry, "2/3", "", "2/3 = 0.67", {}, {"[SET/NKALO/CalFormat/0.00]"}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/ ][CAL/1+2]", "", "3", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.00][CAL/2/3]", "", "0.67", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/#,##0][CAL/1234567]", "", "1,234,567", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/#,##0,][CAL/1234567]", "", "1,235", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.0%][CAL/0.125]", "", "12.5%", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.00E+00][CAL/12345]", "", "1.23E+04", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0\"円\"][CAL/5]", "", "5円", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/000][CAL/7]", "", "007", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0;(0);ゼロ][CAL/-5]", "", "(5)", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0;(0);ゼロ][CAL/0]", "", "ゼロ", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.00][CAL/1.005]", "", "1.01", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0][CAL/-2.5]", "", "-3", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.0][CAL/-0.01]", "", "0.0", {}},
        Row{Mode::Text, "[SET/NKALO/CalFormat/0.00;;][CAL/-1]", "", "-1.00", {}},

        // 7. The NKALO command language
        Row{Mode::Text, "答えは[CAL/1+2]です", "", "答えは 3です", {}},
        Row{Mode::Text, "[ cal /1+2]", "", " 3", {}},
        Row{Mode::Text, "1]2", "", "1]2", {}},
        Row{Mode::Entry, "[SET/USR/1/100]", "", "[CAL/[SET/USR/1/100]] =  0", {}},
        Row{Mode::Entry,
            "[GET/USR/1]*1.08",
            "",
            "[CAL/[GET/USR/1]*1.08] =  108",
            {},
            {"[SET/USR/1/100]"}},
        Row{Mode::Entry, "[MSG/[TIME]]", "", "[CAL/[MSG/[TIME]]] =  0", {}},
        Row{Mode::Calc, "[TIME]", "エラー 38", "", {38}},
        Row{Mode::Text, "[(]x[)] = [CAL/4/2]", "", "[x] =  2", {}},
        Row{Mode::Text, "a[SURASSYU]b", "", "a/b", {}},
        Row{Mode::Text, "a[(]b[SURASSYU]c", "", "a[b/c", {}},

        // 8. Commands: calculation
        Row{Mode::Text, "[CAL/1+2]", "", " 3", {}},
        Row{Mode::Text, "[CAL/1/3]", "", " .333333333333333", {}},
        Row{Mode::Text, "[計算<16>/1/3]", "", " 1", {}},
        Row{Mode::Text, "[計算/1]", "エラー 5", "", {5}},
        Row{Mode::Text, "[GETWORD/abcdef/2/4]", "", "bcd", {}},
        Row{Mode::Text, "[GETWORD/abcdef/3]", "", "cdef", {}},
        Row{Mode::Text, "[GETWORD/abcdef]", "", "abcdef", {}},
        Row{Mode::Text, "[GETWORD/abc/0/2]", "", "ab", {}},
        Row{Mode::Text, "[GETWORD/abcdef/5/99]", "", "ef", {}},
        Row{Mode::Text, "[GETWORD/あいうえお/2/3]", "", "いう", {}},
        Row{Mode::Text, "[GETWORD/abcdef/4/3]", kBlank, "", {}},
        Row{Mode::Text, "[GETWORD/abcdef/4/2]", "エラー 20", "", {20}},

        // storing and fetching
        Row{Mode::Text, "[SET/USR/1/100]", kBlank, "", {}},
        Row{Mode::Text,
            "[SET/USR/1][GET/USR/1]",
            "<code>みかん</code>（USR 1 が「りんご」のとき",
            "みかん",
            {},
            {"[SET/USR/1/りんご]"},
            "1に代入する文字を入力してください (りんご)",
            "みかん\n"},
        Row{Mode::Text, "[SET/USR/1/100][GET/USR/1]", "", "100", {}},
        Row{Mode::Text, "[GET/NKALO/TAX]", "", " 5", {}},
        Row{Mode::Text, "[SET/NKALO/TAX/8][EARLYVAL][GET/NKALO/TAX]", "", " 5", {}},

        // messages, input, printing, clock
        Row{Mode::Text,
            "[MSG/こんにちは]",
            kBlank + "（「こんにちは」と表示）",
            "",
            {},
            {},
            "[ぽこらんvev] こんにちは\n"},
        Row{Mode::Text,
            "[MSG/こんにちは/あいさつ]",
            kBlank + "（題名は「あいさつ」）",
            "",
            {},
            {},
            "[あいさつ] こんにちは\n"},
        Row{Mode::Text,
            "[INPUTBOX/お名前は？/質問/太郎/名無し]",
            "<code>名無し</code>（キャンセルしたとき",
            "名無し",
            {},
            {},
            "[質問] お名前は？ (太郎)"},
        Row{Mode::Text, "[PRINT/テスト]", kBlank, "", {}},
        Row{Mode::Text,
            "[TIME]",
            "<code>9:05:07</code> など",
            "[0-9]{1,2}:[0-9]{2}:[0-9]{2}",
            {},
            {},
            "",
            "",
            true},
        Row{Mode::Text, "[TIME/x]", kBlank, "", {}},
        Row{Mode::Text,
            "[DATE]",
            "<code>2024/06/01</code> など",
            "[0-9]{4}/[0-9]{2}/[0-9]{2}",
            {},
            {},
            "",
            "",
            true},

        // files and programs (the sample files are made in SetUp)
        Row{Mode::Text, "[FILE/memo.txt]", "<code>a</code>（改行）<code>b</code>", "a\r\nb", {}},
        Row{Mode::Text, "[FILE/data[SURASSYU]nikki.txt]", "", "晴れ", {}},
        Row{Mode::Text, "[FILE/keisan.txt]", "", "[CAL/1+2]", {}},
        Row{Mode::Text, "[FILE/nothere.txt]", "エラー 35", "", {35}},
        Row{Mode::Text, "[FILE/data]", "エラー 36", "", {36}},
        Row{Mode::Text, "[FILE//etc/hostname]", "エラー 35", "", {35}},
        Row{Mode::Text, "[RUN/keisan.txt]", "", " 3", {}},
        Row{Mode::Text, "[RUN/sections.txt/ZEI]", "", "税込み 1050", {}},
        Row{Mode::Text, "[RUN/sections.txt/NONE]", "エラー 21", "", {21}},
        Row{Mode::Text, "[RUN/sections.txt]", "エラー 5", "", {5}},
        Row{Mode::Text, "[FILELEN/memo.txt]", "", " 6", {}},
        Row{Mode::Text, "[FILELEN/data]", "", " 0", {}},
        Row{Mode::Text, "[FILELEN/nothere.txt]", "エラー 22", "", {22}},
        Row{Mode::Text,
            "[DIR/*.txt]",
            "<code>keisan.txt</code>（改行）<code>memo.txt</code>（改行）<code>sections.txt</code>",
            "keisan.txt\r\nmemo.txt\r\nsections.txt",
            {}},
        Row{Mode::Text, "[DIR/data[SURASSYU]*]", "", "nikki.txt", {}},
        Row{Mode::Text, "[DIR/*.nomatch]", kBlank, "", {}},
        Row{Mode::Text,
            "[DIR]",
            kBlank + "（メッセージを表示）",
            "",
            {},
            {},
            "[ぽこらんvev] すみません、まだプログラミングしていません m(_ _)m\n"},

        // radix conversion
        Row{Mode::Text, "[HEX/255]", "", " FF", {}},
        Row{Mode::Text, "[16進/-1]", "", " FFFFFFFF", {}},
        Row{Mode::Text, "[HEX/1]", "", " 1", {}},
        Row{Mode::Text, "[HEX/2.5]", "", " 2", {}},
        Row{Mode::Text, "[HEX/12abc]", "", " C", {}},
        Row{Mode::Text, "[HEX/9999999999]", "エラー 37", "", {37}},
        Row{Mode::Text, "[OCT/8]", "", " 10", {}},
        Row{Mode::Text, "[8進数/-1]", "", " 37777777777", {}},
        Row{Mode::Text, "[進数/17]", kBlank + "（「15」と表示）", "", {}, {}, "[ぽこらんvev] 15\n"},
        Row{Mode::Text,
            "[進数/FF/16/10]",
            kBlank + "（「255」と表示）",
            "",
            {},
            {},
            "[ぽこらんvev] 255\n"},
        Row{Mode::Text,
            "[進数/255/10/16]",
            kBlank + "（「FF」と表示）",
            "",
            {},
            {},
            "[ぽこらんvev] FF\n"},
        Row{Mode::Text,
            "[進数/101/2]",
            kBlank + "（「5」と表示）",
            "",
            {},
            {},
            "[ぽこらんvev] 5\n"},
        Row{Mode::Text, "[進数/19]", kBlank + "（「17」と表示）", "", {}, {}, "[ぽこらんvev] 17\n"},
        Row{Mode::Text, "[進数/1a]", "エラー 37（「8」と表示）", "", {37}, {}, "[ぽこらんvev] 8\n"},
        Row{Mode::Text, "[進数/17/1]", "エラー 37", "", {37}},

        // HIDE
        Row{Mode::Text, "[HIDE/nosuch]", kBlank, "", {}},
        Row{Mode::Text, "[HIDE/strReplace/X+X*2///X/3]", "", "3+3*2", {}},
        Row{Mode::Text, "[HIDE/strReplace/abcabc/4//b/B]", "", "abcaBc", {}},
        Row{Mode::Text, "[HIDE/strReplace/aaaa///aa/a]", "", "a", {}},
        Row{Mode::Text, "[HIDE/strReplace/a-b-c///-/--]", "", "a--b--c", {}},
        Row{Mode::Text, "[HIDE/calDbdCaluKakko/1+2*3]", "", " 7", {}},
        Row{Mode::Text, "[HIDE/caldblKeisan/7/2/1]", "", " 14", {}},
        Row{Mode::Text, "[HIDE/caldblKeisan/2/3/14]", "", "-1", {}},
        Row{Mode::Text, "[HIDE/caldblKeisan/1/2/99]", "", " 0", {}},
        Row{Mode::Text, "[HIDE/caldblKeisan/7/0/3]", "エラー 10", "", {10}},
        Row{Mode::Text, "[HIDE/strCalHumanWatchVal/ 1.5E+20]", "", " 1.5+10^20", {}},
        Row{Mode::Text, "[HIDE/strCalHumanWatchVal/1.2345E+2]", "", "123.45", {}},
        Row{Mode::Text, "[HIDE/FILEEXIST/memo.txt]", "", "True", {}},
        Row{Mode::Text, "[HIDE/FILEEXIST/nothere.txt]", "", "False", {}},
        Row{Mode::Text, "[HIDE/intFileRun/memo.txt]", "", "-1", {}},
        Row{Mode::Text, "[HIDE/intFileRun/nothere.html]", "エラー 34", "", {34}},
        Row{Mode::Text, "[HIDE/GetErrMsg]", kBlank, "", {}},
        Row{Mode::Text, "[HIDE/ErrMsgClear]", kBlank, "", {}},
        Row{Mode::Text, "[HIDE/SetErrMsg/止めます]あと", kBlank, "", {}},
        Row{Mode::Text, "abc[HIDE/END]", "", "abc", {}},
        Row{Mode::Text, "abc[HIDE/END]x[COM]", kBlank, "", {}},

        // others
        Row{Mode::Text, "ab[COM/メモ]cd", "", "abcd", {}},
        Row{Mode::Text, "[]", kBlank, "", {}},
        Row{Mode::Text, "a[ENT]b", "<code>a</code>（改行）<code>b</code>", "a\r\nb", {}},
        Row{Mode::Text, "[VER]", "", "0.04", {}},
        Row{Mode::Text, "[CHKVER/.02]", kBlank, "", {}},
        Row{Mode::Text, "[CHKVER/0.05]", "エラー 28", "", {28}},
        Row{Mode::Text,
            "[DBG1/a/b]",
            "（改行）<code>0:a</code>（改行）<code>1:b</code>（改行）<code>2:</code> … "
            "（改行）<code>10:</code>",
            "\r\n0:a\r\n1:b\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n8:\r\n9:\r\n10:",
            {},
            {},
            "[ぽこらんvev] "
            "\r\n0:a\r\n1:b\r\n2:\r\n3:\r\n4:\r\n5:\r\n6:\r\n7:\r\n8:\r\n9:\r\n10:\n"},

        // 9. Stores
        Row{Mode::Text, "[SET/NKALO/TAX/7.5][GET/NKALO/TAX]", "", " 8", {}},
        Row{Mode::Text, "[SET/NKALO/TAX/6.5][GET/NKALO/TAX]", "", " 6", {}},
        Row{Mode::Text, "[SET/NKALO/TRUE/1][CAL/1<2]", "", " 1", {}},
        Row{Mode::Text, "[GET/NKALO/BASE.VER]", "", "1,3", {}},
        Row{Mode::Text, "[SET/USR/3/りんご][GET/USR/3]", "", "りんご", {}},
        Row{Mode::Text, "[SET/WIN/CLIPBOARD/こんにちは][GET/WIN/CLIPBOARD]", "", "こんにちは", {}},

        // 10. Error numbers: each example in the row of its error
        Row{Mode::Text, "ab[", "#1", "", {7, 1}},
        Row{Mode::Text, "[FOO]", "#5", "", {5}},
        Row{Mode::Text, "[CAL/1+2", "#7", "", {7}},
        Row{Mode::Text, "[SET/NKALO/VER/1]", "#9", "", {9}},
        Row{Mode::Calc, "10^400", "#10", "", {10}},
        Row{Mode::Text, "[SET/NKALO/TAX/40000]", "#10", "", {10}},
        Row{Mode::Calc, "(1+2)*3)", "#12", "", {12}},
        Row{Mode::Text, "[GET/NKALO/XYZ]", "#13", "", {13}},
        Row{Mode::Text, "[SET/USR/11/a]", "#14", "", {14}},
        Row{Mode::Text, "[GET/USR/11]", "#15", "", {15}},
        Row{Mode::Text, "[SET/USR/-1/a]", "#16", "", {16}},
        Row{Mode::Text, "[GET/USR/-1]", "#17", "", {17}},
        Row{Mode::Calc, "1/0", "#19", "", {19}},
        Row{Mode::Calc, "10/(-2)", "", "-5", {}},
        Row{Mode::Text, "[GETWORD/abcdef/4/2]", "#20", "", {20}},
        Row{Mode::Text, "[RUN/sections.txt/NONE]", "#21", "", {21}},
        Row{Mode::Text, "[FILELEN/nothere.txt]", "#22", "", {22}},
        Row{Mode::Text, "[SET/FILE/nothere.txt/x]", "#23", "", {23}},
        Row{Mode::Text, "[SET/ABC/1/2]", "#24", "", {24}},
        Row{Mode::Text, "[CHKVER/0.05]", "#28", "", {28}},
        Row{Mode::Text, "[HIDE/intFileRun/nothere.html]", "#34", "", {34}},
        Row{Mode::Text, "[FILE/nothere.txt]", "#35", "", {35}},
        Row{Mode::Text, "[FILE/data]", "#36", "", {36}},
        Row{Mode::Text, "[進数/1a]", "#37", "", {37}, {}, "[ぽこらんvev] 8\n"},
        Row{Mode::Text, "[HEX/9999999999]", "#37", "", {37}},
        Row{Mode::Calc, "2×3", "#38", "", {38}},
        Row{Mode::Calc, "1E5", "#38", "", {38}},
        Row{Mode::Calc, "SIN (1)", "#38", "", {38}},

        // 11.–12. Limits and finer rules
        Row{Mode::Calc, "((2))", "", " 2", {}},
        Row{Mode::Text, "[GETWORD/abc/0/2]", "", "ab", {}},
        Row{Mode::Text, "[CAL/[FILE/keisan.txt]*2]", "", " 6", {}},
        Row{Mode::Text, "[HIDE/caldblKeisan/-2147483648/-1/3]", "エラー 10", "", {10}},
        Row{Mode::Text, "[HIDE/calDbdCaluKakko/1E400]", "", " 1.79769313486232E+308", {}},
    };
    return table;
}

class HelpExamples : public ::testing::Test {
  protected:
    fs::path dir;  // the working folder with the sample files of the document
    fs::path bin;  // stand-ins for the desktop opener and lp

    void SetUp() override {
        for (fs::path* p : {&dir, &bin}) {
            std::string tmpl = (fs::temp_directory_path() / "nkalo-help-XXXXXX").string();
            ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
            *p = tmpl;
        }
        write(dir / "memo.txt", "a\r\nb\r\n");
        write(dir / "keisan.txt", "[CAL/1+2]\r\n");
        write(dir / "sections.txt", "[CAL/1+1]\r\n[ZEI]税込み[CAL/TAXIN(1000)]\r\n");
        fs::create_directory(dir / "data");
        write(dir / "data" / "nikki.txt", "晴れ\r\n");
        // Nothing real is opened or printed while the examples run.
        for (const char* tool : {"xdg-open", "lp"}) {
            write(bin / tool, "#!/bin/sh\nexit 0\n");
            fs::permissions(bin / tool, fs::perms::owner_all);
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(bin, ec);
    }
    static void write(const fs::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary) << bytes;
    }

    ProcessResult run(const Row& row) const {
        std::vector<std::string> args;
        for (const auto& b : row.before) args.insert(args.end(), {"-e", b});
        args.insert(args.end(), {row.mode == Mode::Text ? "-e" : "-c", row.input});
        const char* path = std::getenv("PATH");
        const std::vector<std::string> env{"PATH=" + bin.string() + ":" +
                                           (path ? path : "/usr/bin:/bin")};
        return nk::test::nkalo(args, {.input = row.stdinText, .env = env, .cwd = dir.string()});
    }
};

std::string expectedOutput(const Row& row) {
    if (row.mode != Mode::Calc) return row.out;
    if (!row.errors.empty()) return row.input + "= <計算できません>";
    const bool commands = row.input.find('[') != std::string::npos;
    return (commands ? "[CAL/" + row.input + "]" : row.input) + " = " + row.out;
}

TEST_F(HelpExamples, DocumentStatesEveryRow) {
    const fs::path docPath =
        fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "mokuhelp.html";
    const std::string doc = slurp(docPath);
    ASSERT_FALSE(doc.empty()) << docPath;
    for (const Row& row : rows()) {
        NK_TRACE_ROW(row);
        EXPECT_TRUE(documentStates(doc, row)) << row.input << " | " << row.doc;
    }
}

TEST_F(HelpExamples, NkaloGivesWhatTheDocumentShows) {
    for (const Row& row : rows()) {
        NK_TRACE_ROW(row);
        SCOPED_TRACE(row.input);
        const ProcessResult r = run(row);
        // Each earlier run prints its empty result.
        const std::string lead(row.before.size(), '\n');
        const bool textFailed = row.mode == Mode::Text && !row.errors.empty();
        if (row.pattern) {
            const std::string prefix = expectedOutput({row.mode, row.input, "", "", row.errors});
            EXPECT_TRUE(
                std::regex_match(r.out, std::regex(regexQuote(lead + prefix) + row.out + "\n")))
                << r.out;
        } else {
            EXPECT_EQ(r.out, lead + (textFailed ? "" : expectedOutput(row) + "\n"));
        }
        EXPECT_EQ(errorNumbers(r.err), row.errors) << r.err;
        if (!row.message.empty()) {
            EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.status, row.errors.empty() ? 0 : 1);
    }
}

}  // namespace
