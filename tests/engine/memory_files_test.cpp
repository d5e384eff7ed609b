// The page's files in memory: what FILE, RUN, DIR, FILELEN and FILEEXIST see of
// the files the user gave the page.
#include "platform/browser/memory_files.h"

#include <gtest/gtest.h>

#include "tests/support/row.h"

namespace nk::web {
namespace {

TEST(MemoryFiles, PathsNameTheFilesAndFoldersOfThePagesFolder) {
    MemoryFiles files;
    EXPECT_TRUE(files.put(u"keisan.txt", "[CAL/1+2]"));
    EXPECT_TRUE(files.put(u"./data//nikki.txt", "晴れ"));
    EXPECT_TRUE(files.put(u"keisan.txt", "[CAL/2+3]"));  // in place of the first
    // Nothing outside the page's folder, and nothing in a folder's place or below a file.
    for (const char16_t* bad :
         {u"", u".", u"/etc/x", u"../x", u"a/../../x", u"data", u"keisan.txt/x"})
        EXPECT_FALSE(files.put(bad, "")) << toUtf8(bad);
    EXPECT_EQ(files.names(), (std::vector<Text>{u"data/nikki.txt", u"keisan.txt"}));
    struct Row {
        Text path;
        bool exists, folder;
        const char* bytes;  // none: not a file
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"keisan.txt", true, false, "[CAL/2+3]"},
        Row{u"./keisan.txt", true, false, "[CAL/2+3]"},
        Row{u"data/nikki.txt", true, false, "晴れ"},
        Row{u"data/./nikki.txt", true, false, "晴れ"},
        Row{u"data", true, true, nullptr},
        Row{u"data/", true, true, nullptr},
        Row{u".", true, true, nullptr},
        Row{u"dat", false, false, nullptr},
        Row{u"/keisan.txt", false, false, nullptr},
        Row{u"KEISAN.TXT", false, false, nullptr},
        Row{u"..", false, false, nullptr},
        // An empty path names nothing, not the folder.
        Row{u"", false, false, nullptr},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(files.exists(row.path), row.exists);
        EXPECT_EQ(files.isFolder(row.path), row.folder);
        const std::string* b = files.bytes(row.path);
        ASSERT_EQ(b != nullptr, row.bytes != nullptr);
        if (b) {
            EXPECT_EQ(*b, row.bytes);
        }
    }
    // A folder is there while a file is in it.
    EXPECT_TRUE(files.remove(u"data/nikki.txt"));
    EXPECT_FALSE(files.remove(u"data/nikki.txt"));
    EXPECT_FALSE(files.exists(u"data"));
}

TEST(MemoryFiles, PatternsMatchTheFilesOfTheirFolder) {
    MemoryFiles files;
    for (const char16_t* n : {u"a.txt", u"b.txt", u"ab.dat", u".h.txt", u"日本.txt", u"𠮷.txt",
                              u"data/c.txt", u"data/deep/d.txt"})
        files.put(n, "");
    struct Row {
        Text pattern;
        std::vector<Text> names;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"*.txt", {u"a.txt", u"b.txt", u"日本.txt", u"𠮷.txt"}},
        Row{u"./*.txt", {u"a.txt", u"b.txt", u"日本.txt", u"𠮷.txt"}},
        // "?" is one character, a pair of surrogates too.
        Row{u"?.txt", {u"a.txt", u"b.txt", u"𠮷.txt"}},
        Row{u"??.txt", {u"日本.txt"}},
        Row{u"a*", {u"a.txt", u"ab.dat"}},
        // Files only: the folder "data" is not one.
        Row{u"*", {u"a.txt", u"ab.dat", u"b.txt", u"日本.txt", u"𠮷.txt"}},
        Row{u"**b*", {u"ab.dat", u"b.txt"}},
        Row{u"data/*", {u"c.txt"}},
        Row{u"[ab].txt", {}},  // "[" stands for itself
        Row{u"/tmp/*.txt", {}},
        Row{u"/*", {}},
        Row{u"none/*", {}},
        Row{u"", {}},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        EXPECT_EQ(files.matching(row.pattern), row.names);
    }
}

TEST(MemoryFiles, AStarRetriesInLinearSteps) {
    const Text name = Text(4000, u'a') + u"b";
    EXPECT_TRUE(wildcardMatch(u"*a*a*a*b", name));
    EXPECT_FALSE(wildcardMatch(u"*a*a*a*c", name));
}

}  // namespace
}  // namespace nk::web
