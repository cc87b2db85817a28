// The console's reader of script lines: what comes out of a file, how a line over the limit is
// refused, and that a file that cannot be read is said to be so.
#include "host-app/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "support/host_test_support.h"

namespace {

using tabrix::hostapp::LineReader;
using Status = LineReader::Status;

// What the reader gives for a whole file: each line, or "<too long>", with its number.
std::vector<std::string> ReadAll(LineReader& reader) {
    std::vector<std::string> out;
    std::string line;
    while (true) {
        const Status status = reader.Next(line);
        if (status == Status::kEnd) {
            return out;
        }
        out.push_back(std::to_string(reader.LineNumber()) + ":" +
                      (status == Status::kTooLong ? "<too long>" : line));
    }
}

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptLines : public testing::TestWithParam<LinesCase> {};

// The limit is 8 bytes here: a line of 8 is taken, one of 9 is refused.
TEST_P(ScriptLines, ComeOutOneByOne) {
    tabrix::host::test::TempDir dir;
    const auto file = dir.path() / "script.tbx";
    tabrix::host::test::WriteFile(file, GetParam().bytes);
    LineReader reader(file.string(), 8);
    EXPECT_EQ(ReadAll(reader), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptLines,
    testing::Values(
        LinesCase{"Empty", "", {}}, LinesCase{"LastLineWithoutBreak", "a\nbc", {"1:a", "2:bc"}},
        LinesCase{"CarriageReturnsDropped", "a\r\n\r\nb\r\n", {"1:a", "2:", "3:b"}},
        LinesCase{"LineAtTheLimit", "12345678\nx\n", {"1:12345678", "2:x"}},
        LinesCase{"LineOverTheLimit", "123456789\nx\n", {"1:<too long>", "2:x"}},
        LinesCase{"LongLineLast", "x\n123456789", {"1:x", "2:<too long>"}},
        LinesCase{"LongLineFarOverTheLimit",
                  "a\n" + std::string(200000, 'z') + "\nb\n",
                  {"1:a", "2:<too long>", "3:b"}},
        LinesCase{
            "ZeroBytesAreBytesOfTheLine", std::string("a\0b\n", 4), {std::string("1:a\0b", 5)}},
        LinesCase{"EndlessLineWithoutBreak", std::string(300000, '\0'), {"1:<too long>"}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

// Every byte is looked at for a line end about once, however the line arrives: a long line read
// in many pieces is not searched again from its start after each piece.
TEST(ScriptLineSearch, LooksAtEachByteOnce) {
    tabrix::host::test::TempDir dir;
    const auto file = dir.path() / "script.tbx";
    const std::string bytes = "# " + std::string(4 << 20, 'x') + "\nquit\n";
    tabrix::host::test::WriteFile(file, bytes);
    LineReader reader(file.string());
    std::string line;
    ASSERT_EQ(reader.Next(line), Status::kLine);
    ASSERT_EQ(reader.Next(line), Status::kLine);
    EXPECT_EQ(line, "quit");
    EXPECT_LE(reader.BytesSearched(), bytes.size());
}

TEST(ScriptLineSearch, ARefusedLineIsNotKept) {
    tabrix::host::test::TempDir dir;
    const auto file = dir.path() / "script.tbx";
    const std::string bytes = std::string(3 << 20, 'x') + "\nquit\n";
    tabrix::host::test::WriteFile(file, bytes);
    LineReader reader(file.string(), 1 << 20);
    std::string line;
    ASSERT_EQ(reader.Next(line), Status::kTooLong);
    ASSERT_EQ(reader.Next(line), Status::kLine);
    EXPECT_EQ(line, "quit");
    EXPECT_LE(reader.BytesSearched(), bytes.size());
}

// A script that cannot be read is an error with the reason, never an empty script.
TEST(ScriptUnreadable, SaysWhy) {
    tabrix::host::test::TempDir dir;
    struct Case {
        std::string name;
        std::string message;
        bool failsAtOpening;
    };
    const std::vector<Case> cases = {
        {(dir.path() / "missing.tbx").string(), "No such file or directory", true},
        {dir.path().string(), "Is a directory", true},
        // Opens, but reading it fails: as a disk's read error would, midway.
        {"/proc/self/mem", "Input/output error", false},
    };
    for (const Case& c : cases) {
        try {
            LineReader reader(c.name);
            ASSERT_FALSE(c.failsAtOpening) << c.name;
            std::string line;
            reader.Next(line);
            ADD_FAILURE() << c.name << " was read";
        } catch (const tabrix::rt::Error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read the script " + c.name + ": " + c.message);
        }
    }
}

}  // namespace
