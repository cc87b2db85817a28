/*
 * Table-driven tests of the add-in's text and file helpers in AModule and modText: file URLs as
 * paths, replacement ignoring case, the alphanumeric check, text between marks, file existence and
 * reading, and opening through the shell. FileProcedures gives each test its own folder under the
 * system temp directory, named by process and test. It gives the owner's permissions back before
 * removing that folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "addin/shared/AModule.h"
#include "addin/shared/modText.h"
#include "platform/rt/error.h"
#include "platform/win/shell.h"

namespace {

namespace fs = std::filesystem;
using tabrix::rt::Error;

struct UrlCase {
    const char* url;
    const char* path;
};
class UrlToLocalPath : public testing::TestWithParam<UrlCase> {};

// Drops the file scheme in any letter case only when a path follows it; percent escapes stay, and
// other texts come back unchanged.
TEST_P(UrlToLocalPath, DropsTheFileScheme) {
    EXPECT_EQ(AModule::UrlToLocalPath(GetParam().url), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlToLocalPath,
    testing::Values(UrlCase{"file:///home/a/My Webs/a.gif", "/home/a/My Webs/a.gif"},
                    UrlCase{"FILE:///x", "/x"}, UrlCase{"File:///a%20b.gif", "/a%20b.gif"},
                    UrlCase{"file:///", "file:///"}, UrlCase{"file://", "file://"},
                    UrlCase{"/home/a/b.gif", "/home/a/b.gif"},
                    UrlCase{"http://x/a.gif", "http://x/a.gif"}, UrlCase{"", ""}));

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* repl;
    const char* result;
};
class ReplaceAll : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesLeftToRightIgnoringCase) {
    const auto& c = GetParam();
    EXPECT_EQ(AModule::ReplaceAll(c.text, c.find, c.repl), c.result);
}

// The scan resumes after each replacement, so "aaa" with "aa" gives "ba" and "xx" gives "xxxx". An
// empty find leaves the text as it is, and a match in any case is replaced.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAll,
    testing::Values(ReplaceCase{"aXbxc", "x", "-", "a-b-c"}, ReplaceCase{"aaa", "aa", "b", "ba"},
                    ReplaceCase{"abc", "", "z", "abc"}, ReplaceCase{"abc", "abc", "", ""},
                    ReplaceCase{"xx", "x", "xx", "xxxx"},  // the replacement is not searched
                    ReplaceCase{"\u00c9t\u00e9", "\u00e9", "e", "ete"},
                    ReplaceCase{"a/b/c", "/", "\\", "a\\b\\c"}, ReplaceCase{"", "a", "b", ""}));

struct AlphaCase {
    const char* text;
    bool expected;
};
class IsAlphaNumeric : public testing::TestWithParam<AlphaCase> {};

TEST_P(IsAlphaNumeric, AcceptsBlanksDigitsAndPlainLetters) {
    EXPECT_EQ(AModule::IsAlphaNumeric(GetParam().text), GetParam().expected) << GetParam().text;
}

// Only ASCII letters, digits and spaces pass; the empty text fails, as do underscores, tabs,
// slashes, dots and accented letters.
INSTANTIATE_TEST_SUITE_P(Table, IsAlphaNumeric,
                         testing::Values(AlphaCase{"", false}, AlphaCase{"Blue Table 2", true},
                                         AlphaCase{"a_b", false}, AlphaCase{"caf\u00e9", false},
                                         AlphaCase{" ", true}, AlphaCase{"../x", false},
                                         AlphaCase{"a\tb", false}, AlphaCase{"Zz09", true}));

struct BetweenCase {
    const char* text;
    const char* start;
    const char* end;
    const char* result;
};
class GetBetween : public testing::TestWithParam<BetweenCase> {};

TEST_P(GetBetween, TakesTheTextBetweenTheFirstMarks) {
    const auto& c = GetParam();
    EXPECT_EQ(modText::GetBetween(c.text, c.start, c.end), c.result);
}

// The end mark is looked for only after the first start mark, so "x)y(z" gives empty, as does a
// missing end mark. "AbXcD" shows marks match in any case.
INSTANTIATE_TEST_SUITE_P(
    Table, GetBetween,
    testing::Values(BetweenCase{"name(desc)", "(", ")", "desc"},
                    BetweenCase{"name(desc", "(", ")", ""}, BetweenCase{"AbXcD", "b", "d", "Xc"},
                    BetweenCase{"[a](b)(c)", "](", ")", "b"}, BetweenCase{"()", "(", ")", ""},
                    BetweenCase{"x)y(z", "(", ")", ""}, BetweenCase{"[a]", "[", "]", "a"}));

class FileProcedures : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and tests apart; remove_all first
        // clears anything left by an earlier run.
        dir_ = fs::temp_directory_path() /
               ("tabrix-text-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Gives the owner all permissions back first, in case a test took them away, so the folder
        // can still be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The rt::Error number FileExists throws, or 0 when it returns normally.
    static int ErrorNumberOf(const std::string& path) {
        try {
            modText::FileExists(path);
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    }
    fs::path dir_;
};

// Only a missing file in an existing folder gives false; a missing folder, a file used as a folder
// and a folder each throw their own number, as do an empty name and an unreadable file.
TEST_F(FileProcedures, FileExistsAnswersOnlyNotFoundAndPassesOtherFailuresOn) {
    const auto present = Write("a.dat", "x");
    EXPECT_TRUE(modText::FileExists(present));
    EXPECT_FALSE(modText::FileExists((dir_ / "missing.dat").string()));
    EXPECT_EQ(ErrorNumberOf((dir_ / "no-folder" / "a.dat").string()), tabrix::rt::kErrPathNotFound);
    EXPECT_EQ(ErrorNumberOf((dir_ / "a.dat" / "b").string()), tabrix::rt::kErrPathNotFound);
    EXPECT_EQ(ErrorNumberOf(dir_.string()), tabrix::rt::kErrPathFileAccess);
    EXPECT_EQ(ErrorNumberOf(""), tabrix::rt::kErrBadFileName);
    if (geteuid() != 0) {  // root reads everything
        chmod(present.c_str(), 0);
        EXPECT_EQ(ErrorNumberOf(present), tabrix::rt::kErrPermission);
    }
}

TEST_F(FileProcedures, ReadWholeFileDecodesWindows1252) {
    // Bytes are decoded as Windows-1252 with line ends kept; an empty or missing file reads as
    // empty, while a missing folder throws.
    EXPECT_EQ(modText::ReadWholeFile(Write("a.gmv", "caf\xE9 \x80\r\n")), "caf\u00e9 \u20ac\r\n");
    EXPECT_EQ(modText::ReadWholeFile(Write("empty", "")), "");
    EXPECT_EQ(modText::ReadWholeFile((dir_ / "missing").string()), "");
    EXPECT_THROW(modText::ReadWholeFile((dir_ / "nope" / "x").string()), Error);
}

TEST(ShellOpen, GoesThroughTheInstalledHandlerWithTheTargetAsOneWord) {
    std::vector<std::string> seen;
    auto previous = tabrix::win::SetShellOpenHandler([&](const std::string& target) {
        seen.push_back(target);
        return 42;
    });
    // The target holds a semicolon and a shell command, and must reach the handler as one unsplit
    // string.
    AModule::ShellOpen("/add-in/Help/index.htm; rm -rf x");
    tabrix::win::SetShellOpenHandler(previous);
    EXPECT_EQ(seen, std::vector<std::string>{"/add-in/Help/index.htm; rm -rf x"});
}

}  // namespace
