#include "tests/support/nkalo_test.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using Errors = EngineTest;

TEST_F(Errors, ComposesNumberedLinesInRaisingOrder) {
    engine.strNkaloErr(5, u"FOO");
    EXPECT_EQ(
        engine.errMsg(),
        u"\r\nエラー番号 5：nKalo.strNkaloCommand           ;不明なコマンドが要請されました(FOO)");
    EXPECT_TRUE(engine.errFlag());
    engine.strNkaloErr(34, u"x.txt");
    EXPECT_EQ(
        engine.errMsg(),
        u"\r\nエラー番号 5：nKalo.strNkaloCommand           ;不明なコマンドが要請されました(FOO)"
        u"\r\nエラー番号 34：nKalo.intFileRun               ;ファイルを実行できません(x.txt)");
    EXPECT_NE(engine.errMsg().find(u"号 34："), Text::npos);
}

// Thousands of errors with long arguments, as an evaluation that goes on after
// its errors can raise: the messages stop at their bound, whole up to the one
// that reaches it, and every error still counts and raises the flag.
TEST_F(Errors, MessagesStopAtTheirBound) {
    const Text argument(1000, u'a');
    Text first;
    for (int k = 0; k < 3000; ++k) {
        engine.strNkaloErr(27, argument);
        if (k == 0) first = engine.errMsg();
    }
    EXPECT_TRUE(engine.errFlag());
    EXPECT_EQ(engine.errorsRaised(), 3000u);
    EXPECT_LE(engine.errMsg().size(), kDefaultLimits.errMsgLength + 1);
    EXPECT_GT(engine.errMsg().size(), kDefaultLimits.errMsgLength - first.size());
    EXPECT_EQ(engine.errMsg().substr(0, first.size()), first);
    EXPECT_EQ(engine.errMsg().back(), u')');

    // A first message longer than the bound keeps its number and a cut argument.
    engine.clearErrMsg();
    engine.strNkaloErr(29, Text(kDefaultLimits.errMsgLength * 2, u'1'));
    EXPECT_EQ(engine.errMsg().size(), kDefaultLimits.errMsgLength + 1);
    EXPECT_EQ(engine.errMsg().rfind(u"\r\nエラー番号 29：", 0), 0u);
}

TEST_F(Errors, NumbersOutsideTheTableUseTheFallback) {
    const Text fallback =
        u"nKalo.strNkaloErr               ;エラーコードが認識できません（このメッセージが出た場合、"
        u"作者にメールをくださるようお願い申し上げます）";
    struct Row {
        int number;
        const char16_t* head;
        RowAt at{};
    };
    const Row rows[] = {Row{0, u"エラー番号 0："}, Row{39, u"エラー番号 39："},
                        Row{-1, u"エラー番号-1："}};
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        engine.clearErrMsg();
        engine.strNkaloErr(r.number, u"");
        EXPECT_EQ(engine.errMsg(), Text(CRLF) + r.head + fallback + u"()") << r.number;
    }
}

TEST_F(Errors, MessagesWithTheirVariablePartAndSeparators) {
    EXPECT_EQ(errorMessage(14),
              u"nKalo.strNkaloCommand[SET/USR]  ;変数の格納できる番号は10までです");
    EXPECT_EQ(errorMessage(15),
              u"nKalo.strNkaloCommand[GET/USR]  ;変数が格納されているのは10までです");
    EXPECT_EQ(errorMessage(19), u"nKalo.caldblKeisan   [CAL]      :「0」で割ることは出来ません");
    EXPECT_EQ(errorMessage(9), u"nKalo.strnkaloCommand[SET/NKALO];保存先が見つかりません");
    // The separator after the tag and its blanks is ":" for exactly these.
    const std::vector<int> colon = {10, 16, 19, 22, 25, 26, 37};
    for (int n = 1; n <= 38; ++n) {
        const Text m = errorMessage(n);
        const std::size_t i = m.find_first_of(u";:");
        ASSERT_LT(i, m.size()) << n;
        const bool isColon = std::find(colon.begin(), colon.end(), n) != colon.end();
        EXPECT_EQ(m[i], isColon ? u':' : u';') << n;
    }
}

}  // namespace
}  // namespace nk::test
