// Every NKALO example of the help document (data/mokuhelp.html), run through
// nkalo. Each row holds an example as the document writes it: the input, what
// the document shows after it, and the output that showing stands for. The test
// checks that the document really states it so, then runs nkalo and compares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"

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

// What a failed run writes with --error-numbers: its error numbers, one line.
std::string numbersLine(const std::vector<int>& errors) {
    std::string line;
    for (const int n : errors) line += (line.empty() ? "" : " ") + std::to_string(n);
    return line + "\n";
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

// The rows are shared with the page's tests (web/tests), which run the same
// examples through the WebAssembly build: one table for both builds.
// Found through the source folder the build names: a Release build's file names
// are relative (-ffile-prefix-map), so __FILE__ leads nowhere there.
const fs::path kTable = fs::path(SOURCE_DIR) / "tests" / "cli" / "help_examples.tsv";

std::string unescapeField(const std::string& f) {
    std::string o;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '\\' || i + 1 == f.size()) {
            o += f[i];
            continue;
        }
        const char c = f[++i];
        o += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return o;
}

// Splits at the separator where it is not escaped; the parts still escaped.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            parts.back() += s.substr(i, 2);
            ++i;
        } else if (s[i] == sep) {
            parts.emplace_back();
        } else {
            parts.back() += s[i];
        }
    }
    return parts;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = [] {
        static const std::string file = kTable.string();
        std::vector<Row> t;
        std::ifstream in(kTable, std::ios::binary);
        std::string line;
        bool header = true;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.empty() || line[0] == '#') continue;
            if (header) {  // the column names
                header = false;
                continue;
            }
            const std::vector<std::string> f = split(line, '\t');
            if (f.size() < 9)
                throw std::runtime_error(file + ":" + std::to_string(n) + ": short row");
            Row r{f[0] == "text"   ? Mode::Text
                  : f[0] == "calc" ? Mode::Calc
                                   : Mode::Entry,
                  unescapeField(f[1]),
                  unescapeField(f[2]),
                  unescapeField(f[3]),
                  {}};
            std::istringstream errors(f[4]);
            for (int e = 0; errors >> e;) r.errors.push_back(e);
            if (!f[5].empty())
                for (const std::string& b : split(f[5], '|')) r.before.push_back(unescapeField(b));
            r.message = unescapeField(f[6]);
            r.stdinText = unescapeField(f[7]);
            r.pattern = f[8] == "yes";
            r.at = nk::test::RowAt(file.c_str(), n);
            t.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

class HelpExamples : public ::testing::Test {
  protected:
    // The working folder with the sample files of the document, and one for
    // stand-ins of the desktop opener and lp.
    const nk::test::TempFolder dir{"nkalo-help"}, bin{"nkalo-help"};

    void SetUp() override {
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
    static void write(const fs::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary) << bytes;
    }

    ProcessResult run(const Row& row) const {
        std::vector<std::string> args{"--error-numbers"};
        for (const auto& b : row.before) args.insert(args.end(), {"-e", b});
        args.insert(args.end(), {row.mode == Mode::Text ? "-e" : "-c", row.input});
        const char* path = std::getenv("PATH");
        const std::vector<std::string> env{"PATH=" + bin.path().string() + ":" +
                                           (path ? path : "/usr/bin:/bin")};
        return nk::test::nkalo(args,
                               {.input = row.stdinText, .env = env, .cwd = dir.path().string()});
    }
};

std::string expectedOutput(const Row& row) {
    if (row.mode != Mode::Calc) return row.out;
    if (!row.errors.empty()) return row.input + "= <計算できません>";
    const bool commands = row.input.find('[') != std::string::npos;
    return (commands ? "[CAL/" + row.input + "]" : row.input) + " = " + row.out;
}

TEST_F(HelpExamples, DocumentStatesEveryRow) {
    const fs::path docPath = fs::path(SOURCE_DIR) / "data" / "mokuhelp.html";
    const std::string doc = nk::test::fileBytes(docPath);
    ASSERT_FALSE(doc.empty()) << docPath;
    ASSERT_FALSE(rows().empty()) << kTable;
    for (const Row& row : rows()) {
        NK_TRACE_ROW(row);
        EXPECT_TRUE(documentStates(doc, row)) << row.input << " | " << row.doc;
    }
}

TEST_F(HelpExamples, NkaloGivesWhatTheDocumentShows) {
    ASSERT_FALSE(rows().empty()) << kTable;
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
        // The numbers are the last line, after any dialog's text.
        if (!row.errors.empty()) {
            const std::string line = numbersLine(row.errors);
            EXPECT_TRUE(r.err == line || r.err.ends_with("\n" + line)) << r.err;
        }
        if (!row.message.empty()) {
            EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.status, row.errors.empty() ? 0 : 1);
    }
}

}  // namespace
