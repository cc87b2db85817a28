/*
 * Checks the console's script-line helpers: SplitWords with shell-like quoting, IsBlankOrComment,
 * ShownInput cutting and escaping raw input for display, and EscapeText. Table suites feed each
 * case struct through a TestWithParam fixture, and malformed quoting must throw tabrix::rt::Error.
 */
#include <gtest/gtest.h>

#include "host-app/output.h"
#include "host-app/script_words.h"
#include "platform/rt/error.h"

namespace {

using tabrix::hostapp::SplitWords;

// An empty words vector means the line holds no words at all, as for a line of only tab and
// carriage return.
struct WordsCase {
    const char* line;
    std::vector<std::string> words;
};

class ConsoleWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ConsoleWords, SplitLikeAShell) {
    EXPECT_EQ(SplitWords(GetParam().line), GetParam().words);
}

// Adjacent quoted pieces join into one word, so 'it''s' is 'it' then 's', giving its; a backslash
// escapes inside double quotes and outside quotes, and each quote kind holds the other literally,
// so 'a"b' then "c'd" gives a"bc'd.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleWords,
    testing::Values(WordsCase{"menu Tools Tabrix \"Insert Table\"",
                              {"menu", "Tools", "Tabrix", "Insert Table"}},
                    WordsCase{"  caret   #cell  ", {"caret", "#cell"}},
                    WordsCase{"answer color #FF8000", {"answer", "color", "#FF8000"}},
                    WordsCase{"answer input ''", {"answer", "input", ""}},
                    WordsCase{"set Text1 'it''s'", {"set", "Text1", "its"}},
                    WordsCase{"set Text1 \"say \\\"hi\\\" \\\\ ok\"",
                              {"set", "Text1", "say \"hi\" \\ ok"}},
                    WordsCase{"set Text1 a\\ b", {"set", "Text1", "a b"}},
                    WordsCase{"x 'a\"b'\"c'd\"", {"x", "a\"bc'd"}}, WordsCase{"\t\r", {}}));

// The third line fails because its last quote is escaped by the backslash, leaving the double
// quote open.
TEST(ConsoleWordsErrors, UnterminatedQuotesFail) {
    for (const char* line : {"menu 'Tools", "set Text1 \"abc", "set Text1 \"abc\\\""}) {
        EXPECT_THROW(SplitWords(line), tabrix::rt::Error) << line;
    }
}

// A hash that starts a later word, as in caret #cell, is an argument, matching the split case that
// keeps #cell.
TEST(ConsoleComments, OnlyALeadingHashMakesAComment) {
    EXPECT_TRUE(tabrix::hostapp::IsBlankOrComment("   # note"));
    EXPECT_TRUE(tabrix::hostapp::IsBlankOrComment(""));
    EXPECT_FALSE(tabrix::hostapp::IsBlankOrComment("caret #cell"));
}

struct ShownCase {
    const char* name;
    std::string input;
    std::size_t length;
    std::string shown;
};

// Prints only the name, so a failing case does not dump raw control bytes.
void PrintTo(const ShownCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsoleShownInput : public testing::TestWithParam<ShownCase> {};

TEST_P(ConsoleShownInput, IsShortAndPrintable) {
    EXPECT_EQ(tabrix::hostapp::ShownInput(GetParam().input, GetParam().length), GetParam().shown);
}

// Control bytes and bytes forming no valid character become \xHH each, while valid multi-byte
// letters stay; the cut counts characters, so two of the é pairs at length 2 keep four bytes, then
// "...".
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleShownInput,
    testing::Values(ShownCase{"PlainWord", "frobnicate", 60, "frobnicate"},
                    ShownCase{"ControlBytes",
                              std::string("a\0\x01\t\x1B\x7F"
                                          "b",
                                          7),
                              60, "a\\x00\\x01\\x09\\x1B\\x7Fb"},
                    ShownCase{"LettersOfOtherScriptsStay", "Caf\xC3\xA9 \xE2\x82\xAC", 60,
                              "Caf\xC3\xA9 \xE2\x82\xAC"},
                    ShownCase{"BytesOfNoCharacter", "\xFF\xC3(", 60, "\\xFF\\xC3("},
                    ShownCase{"ControlCharacterOfTwoBytes", "\xC2\x85", 60, "\\xC2\\x85"},
                    ShownCase{"CutAfterTheLength", "abcdefgh", 5, "abcde..."},
                    ShownCase{"CutCountsCharactersNotBytes", "\xC3\xA9\xC3\xA9\xC3\xA9", 2,
                              "\xC3\xA9\xC3\xA9..."},
                    ShownCase{"NothingCutAtTheLength", "abcde", 5, "abcde"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

TEST(ConsoleOutput, EscapesKeepOneEventOnOneLine) {
    EXPECT_EQ(tabrix::hostapp::EscapeText("a\\b\r\nc"), "a\\\\b\\r\\nc");
}

}  // namespace
