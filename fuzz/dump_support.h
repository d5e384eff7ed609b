/*
 * Turns one input into lines of a key and a value. dumpInput decodes the bytes and runs the
 * engine, calculator and graph blocks in turn; a block builds its own fake platform, sets
 * Writer::root to that platform's folder and then writes through Writer. Writer::platform empties
 * the recordings it has written, so effects appear under the step that caused them. The window
 * blocks are defined in the header included at the end, which uses Writer, marks, fnv and hex from
 * here.
 */
#pragma once
// The blocks of dump_outputs: what one input makes the engine, the calculator
// window's rules and the graph window show, written as plain lines.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/graph_input.h"
#include "graph/view.h"
#include "pictures/graph_driver.h"
#include "rules/calculator_view.h"
#include "rules/gate.h"
#include "tests/support/fake_platform.h"

namespace nk::dump {

// A text as one line: printable ASCII and every other character as it is in
// UTF-8, line breaks and other controls escaped, and the fake's folder (a new
// name each run) as <ROOT>.
inline std::string line(const Text& t, const std::string& root) {
    std::string s = toUtf8(t);
    // The folder is replaced before the escaping below, which would double a backslash in the path
    // and hide the match. An empty root has to be skipped: it is found at any position, so the
    // loop would insert the mark without end.
    if (!root.empty())
        for (auto at = s.find(root); at != std::string::npos; at = s.find(root, at))
            s.replace(at, root.size(), "<ROOT>");
    std::string out;
    for (const unsigned char c : s) {
        // A doubled backslash keeps a typed \x0a, written \\x0a, apart from a real line feed,
        // written \x0a.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Appends to a string owned by the caller, which must outlive the writer. root is empty until a
// block sets it, and has to follow the platform in use.
struct Writer {
    std::string& out;
    std::string root;
    void put(std::string_view key, const Text& t) {
        out += key;
        out += ' ';
        out += line(t, root);
        out += '\n';
    }
    // Written as it is, with no escaping and no folder replaced, so s must already be one line.
    void put(std::string_view key, const std::string& s) {
        out += key;
        out += ' ';
        out += s;
        out += '\n';
    }
    void put(std::string_view key, long long n) { put(key, std::to_string(n)); }
    void run(std::string_view key, const RunResult& r) {
        put(std::string(key) + ".text", r.text);
        put(std::string(key) + ".failed", r.failed ? 1 : 0);
        put(std::string(key) + ".report", r.report);
        std::string n;
        for (const int e : r.errors) n += std::to_string(e) + ' ';
        put(std::string(key) + ".errors", n);
    }
    // What the platform was asked to do since the last call, then forgotten.
    void platform(std::string_view key, test::FakePlatform& p) {
        const std::string k(key);
        for (const auto& m : p.messages) put(k + ".message", m.caption + u" | " + m.text);
        for (const auto& a : p.prompts)
            put(k + ".prompt", a.caption + u" | " + a.prompt + u" | " + a.initial);
        for (const auto& t : p.printed) put(k + ".printed", t);
        for (const auto& t : p.opened) put(k + ".opened", t);
        // The clipboard is written on every call, changed or not, and is not emptied below, since
        // later steps of a block still work with it.
        put(k + ".clipboard", p.clipboard);
        p.messages.clear();
        p.prompts.clear();
        p.printed.clear();
        p.opened.clear();
    }
};

// Carries on from h, so several calls chain into one hash that depends on the order of the data.
// The product wraps at 64 bits.
inline std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

inline std::string hex(std::uint64_t h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The marks on the canvas since its last wipe, as counts and one hash.
inline std::string marks(const ui::graph::RecordingCanvas& c) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& l : c.lines) {
        // The fields are copied into arrays of one type because hashing the struct itself could
        // take in padding bytes, whose values are not fixed.
        const double v[] = {l.x1, l.y1, l.x2, l.y2};
        h = fnv(h, v, sizeof v);
        const int w[] = {l.width, static_cast<int>(l.style)};
        h = fnv(h, w, sizeof w);
    }
    // Dots follow all lines in the hash, so their order among themselves counts but not how they
    // interleave with lines.
    for (const auto& d : c.dots) {
        const float v[] = {d.x, d.y};
        h = fnv(h, v, sizeof v);
        const int w[] = {d.width, d.colour.r, d.colour.g, d.colour.b};
        h = fnv(h, w, sizeof w);
    }
    return std::to_string(c.wipes) + " wipes, " + std::to_string(c.lines.size()) + " lines, " +
           std::to_string(c.dots.size()) + " dots, " + hex(h);
}

// Inputs made from a fixed seed: commands with outward effects in the shapes
// the windows meet them, then random strings of the language's words.
inline std::vector<std::string> generatedInputs(int n) {
    static const char* const kShapes[] = {
        "[MSG/hello]",
        "[MSG/hello/Title]",
        "[INPUTBOX/Name?/Ask/Bob/nobody]",
        "[PRINT/hello]",
        "X[PRINT/hello]",
        "[SET/WIN/CLIPBOARD/7]+[GET/WIN/CLIPBOARD]*2",
        "[SET/WIN/CLIPBOARD/\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf][GET/WIN/"
        "CLIPBOARD]",
        "[HIDE/intFileRun/https://example.org/]X",
        "X+[HIDE/intFileRun/missing.txt]",
        "X[MSG/x]",
        "X[INPUTBOX/a/b/c/1]",
        "[SET/USR/1/4][GET/USR/1]",
        "1/0",
        "[FOO]",
        "[CAL/1",
        "exit",
        "EXIT",
        "",
        "   ",
        "1==1",
        "x=",
        "SIN(30\xe5\xba\xa6)*2+1",
        "100/X",
        "X^2+5X+6",
        "Log(X)",
        "2^X",
        "[HIDE/END]",
        "abc[HIDE/END]x[COM]",
        "[CHKVER/0.05]",
        "[VER]",
        "[TIME]",
        "[DATE/x]",
        "[DIR/*]",
        "[FILELEN/none]",
        "[HIDE/SetErrMsg/oops]X",
        "[HIDE/ErrMsgClear/[CAL/1/0]][MSG/a]",
        "\nX\n100\n50\n-50",
        "!X^2\n0\n100\n",
        "!Sin(X\xe5\xba\xa6)\n-180\n360",
        "!X[PRINT/p]\n0\n100",
        "!X[MSG/m]\n0\n100",
    };
    static const char* const kWords[] = {
        "[",
        "]",
        "/",
        "CAL",
        "HIDE",
        "strreplace",
        "SET",
        "GET",
        "USR",
        "NKALO",
        "WIN",
        "CLIPBOARD",
        "MSG",
        "INPUTBOX",
        "PRINT",
        "COM",
        "ENT",
        "RUN",
        "FILE",
        "HEX",
        "OCT",
        "X",
        "1",
        "2",
        "-3",
        ".5",
        "1E308",
        "+",
        "-",
        "*",
        "^",
        "(",
        ")",
        "SIN(",
        "LOG(",
        "TAX(",
        "\xe5\xba\xa6",
        " ",
        "\r\n",
        "[(]",
        "[)]",
        "[SURASSYU]",
        "CalFormat",
        "0.00",
        "#,##0",
        "TRUE",
        "FALSE",
        "=",
        "<",
        ">",
        "\xef\xbc\x91",
        "GETWORD",
    };
    // The shapes are returned whatever n is, even 0; n counts just the random strings after them.
    std::vector<std::string> out(std::begin(kShapes), std::end(kShapes));
    // A fixed, nonzero start: zero would stay zero through the shifts. The same seed gives the
    // same strings in each run, and a larger n adds to the end without altering earlier ones.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (int i = 0; i < n; ++i) {
        std::string s;
        const int words = 1 + static_cast<int>(next() % 12);
        // Words are joined without a separator, so they can merge: "1E308" and "1" become
        // "1E3081", beyond the double range.
        for (int k = 0; k < words; ++k) s += kWords[next() % std::size(kWords)];
        out.push_back(s);
    }
    return out;
}

void engineBlock(const Text& text, Writer& w);
void calculatorBlock(const Text& input, std::size_t size, unsigned char first, Writer& w);
void graphBlock(std::string_view in, Writer& w);

inline void dumpInput(const std::string& data, std::string& out) {
    Writer w{out, {}};
    if (data.size() > 65536) {
        w.put("skipped", "too long");
        return;
    }
    const Text text = fromUtf8(data);
    engineBlock(text, w);
    calculatorBlock(text, data.size(), data.empty() ? 0 : static_cast<unsigned char>(data[0]), w);
    if (data.size() <= 4096 && !fuzz::GraphSession::leftToEngineTargets(data)) graphBlock(data, w);
}

// The three calls share one engine and platform, so what one leaves behind is there for the next,
// and their order is part of the output.
inline void engineBlock(const Text& text, Writer& w) {
    test::FakePlatform platform;
    w.root = platform.root.string();
    Nkalo engine(platform);
    w.run("engine.run", engine.run(text));
    w.platform("engine.run", platform);
    w.run("engine.cal", engine.run(u"[CAL/" + text + u"]"));
    w.platform("engine.cal", platform);
    const Evaluation ev = engine.evaluate(text);
    char buf[64];
    // 17 significant digits tell any two finite doubles apart, so a change in the last bit shows:
    // 0.1 is written 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", ev.value);
    w.put("engine.evaluate.value", std::string(buf));
    w.put("engine.evaluate.failed", ev.failed ? 1 : 0);
    w.put("engine.evaluate.report", ev.report);
    w.platform("engine.evaluate", platform);
}

}  // namespace nk::dump

#include "fuzz/dump_windows.h"
