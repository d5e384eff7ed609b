// Writes the fuzz dictionary (fuzz/nkalo.dict): the words of the language, read
// from the engine's own tables, and the operators, numbers and texts that make
// its edge cases, for libFuzzer's mutations.
//   make_fuzz_dict FILE          writes FILE
//   make_fuzz_dict --check FILE  exits 1 when FILE is not what it would write
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "commands/vocabulary.h"
#include "eval/functions.h"

namespace {

// Builds the whole dictionary as one string, which main then either writes to a file or compares
// byte for byte with what a file already holds. The words gather in a std::set, so one that
// several tables share appears once and the output comes out in byte order, whatever the order of
// the tables. That fixed order is what lets the check be a plain string comparison. Each word then
// becomes one quoted line, escaped where needed.
std::string dictionary() {
    std::set<std::string> words;
    for (const nk::CommandRow& row : nk::commandTable()) {
        const std::string w = nk::toUtf8(row.name);
        words.insert(w);
        // The opening of a command as a single token, so one insertion can start a command with
        // its word and first separator in place: CAL gives both CAL and [CAL/.
        words.insert("[" + w + "/");
    }
    for (const nk::CommandRow& row : nk::hideTable()) words.insert(nk::toUtf8(row.name));
    for (const nk::StoreRow& row : nk::storeTable()) words.insert(nk::toUtf8(row.name));
    for (const nk::KeyRow& row : nk::nkaloKeyTable()) words.insert(nk::toUtf8(row.name));
    for (const std::u16string_view key : nk::clipboardKeys()) words.insert(nk::toUtf8(key));
    // Functions go in with their opening parenthesis attached; this loop does not add the bare
    // name.
    for (const nk::ev::FunctionRow& row : nk::ev::kFunctions)
        words.insert(nk::toUtf8(row.name) + "(");
    // What the tables do not hold: operators, escapes, constants, full-width
    // forms, numbers at the ends of the double range, CalFormat patterns.
    for (const char* w : {"^",
                          "*",
                          "/",
                          "%",
                          "+",
                          "-",
                          "==",
                          "<=",
                          "=<",
                          ">=",
                          "=>",
                          "!=",
                          "<>",
                          "><",
                          "<",
                          ">",
                          "\\",
                          "(",
                          ")",
                          "[",
                          "]",
                          ",",
                          ".",
                          "&H",
                          "&O",
                          "E",
                          "D",
                          "e-",
                          "E+",
                          "[(]",
                          "[)]",
                          "[SURASSYU]",
                          "\r\n",
                          "exit",
                          "度",
                          "°",
                          "π",
                          "PAI",
                          "GE",
                          "(E)",
                          "１",
                          "＋",
                          "（",
                          "）",
                          "［",
                          "］",
                          "／",
                          "ｓｉｎ",
                          "　",
                          "ｱ",
                          "ﾞ",
                          "が",
                          "1.7976931348623157E+308",
                          "1.8E+308",
                          "4.9E-324",
                          "2.2250738585072014E-308",
                          "1E000000000005",
                          "99999999999999999999",
                          "-0",
                          "32767",
                          "-32768",
                          "2147483648",
                          "1E-999",
                          "1E999",
                          "0.00",
                          "#,##0",
                          "0%",
                          "0;(0)",
                          " "})
        words.insert(w);
    // 330 zeros and a 1 make 1E-331 written without an exponent, below the smallest positive
    // double (about 4.9E-324).
    words.insert("0." + std::string(330, '0') + "1");

    words.erase("");  // the empty command word: nothing to insert
    std::string out;
    for (const std::string& w : words) {
        out += '"';
        // Unsigned, because a signed char would turn UTF-8 bytes from 0x80 up into negative
        // numbers, and both the range test and the hex output need 0 to 255.
        for (const unsigned char b : w) {
            // Quote and backslash have a meaning inside a quoted entry, so they are escaped like
            // control and non-ASCII bytes: π becomes \xCF\x80, and CR LF becomes \x0D\x0A, which
            // keeps the entry on one line.
            if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
                out += static_cast<char>(b);
            } else {
                // Backslash, x, two digits and the terminating null.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                out += hex;
            }
        }
        out += "\"\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: make_fuzz_dict [--check] FILE\n";
        return 2;
    }
    // The file is the last argument in both forms: argv[1] when writing, argv[2] after --check.
    const char* path = argv[argc - 1];
    const std::string want = dictionary();
    if (check) {
        // Binary, so no line-end translation can disturb the comparison. A file that cannot be
        // opened reads as empty and so counts as different.
        std::ifstream in(path, std::ios::binary);
        const std::string have((std::istreambuf_iterator<char>(in)), {});
        if (have == want) return 0;
        std::cerr << path << " is not what the tables give: run make_fuzz_dict " << path << "\n";
        return 1;
    }
    std::ofstream(path, std::ios::binary) << want;
    return 0;
}
