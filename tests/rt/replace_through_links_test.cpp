// Saving through symbolic links: a save or a copy onto a link writes the file at the end of the
// link's chain, each link read relative to the folder it stands in, and changes nothing else.
// Every case compares the whole folder tree before and after: which file changed, and that every
// other file, link and folder is exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;

using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;

void Link(const fs::path& link, const fs::path& target) {
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
}

// Each entry of a tree as what it is: "file:CONTENT", "link:TARGET" or "folder". Links are not
// followed, so a link that changed its target shows.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            tree[name] = "link:" + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "folder";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name] = "file:" + std::string(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

enum class Operation { kReplace, kCopy };

struct LinkCase {
    const char* name;
    Operation operation;
    // Lays out the tree under the root (the bytes of every file "old", links, decoys); returns
    // the path the save or copy goes to, relative to the root.
    std::function<std::string(const fs::path& root)> setUp;
    int error;  // 0: the save succeeds
    // The one file the save leaves holding "new" (relative to the root); every other entry is
    // as it was. Unused when the save fails, which changes nothing at all.
    const char* written;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

// What a copy copies: a file outside the links' reach, holding the new bytes.
constexpr const char* kCopySource = "source/new.gif";

class SavingThroughLinks : public testing::TestWithParam<LinkCase> {
  protected:
    TempDir dir_;
};

TEST_P(SavingThroughLinks, WritesTheLastTargetAndNothingElse) {
    const LinkCase& c = GetParam();
    const fs::path root = dir_.path();
    if (c.operation == Operation::kCopy) {
        WriteFile(root / kCopySource, "new");
    }
    const fs::path target = root / c.setUp(root);
    const auto before = Tree(root);
    const auto save = [&] {
        if (c.operation == Operation::kReplace) {
            rt::ReplaceFile(rt::RealFiles(), target, "new");
        } else {
            rt::CopyFile(rt::RealFiles(), root / kCopySource, target);
        }
    };
    auto expected = before;
    if (c.error == 0) {
        ASSERT_NO_THROW(save());
        expected[c.written] = "file:new";
    } else {
        try {
            save();
            ADD_FAILURE() << "saved";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
        }
    }
    EXPECT_EQ(Tree(root), expected);
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(root).empty());
}

const LinkCase kLinkCases[] = {
    {"AbsoluteLinkToAnotherFolder", Operation::kReplace,
     [](const fs::path& d) {
         WriteFile(d / "real" / "page.htm", "old");
         WriteFile(d / "web" / "page.htm.orig", "old");
         Link(d / "web" / "page.htm", d / "real" / "page.htm");
         return "web/page.htm";
     },
     0, "real/page.htm"},
    {"RelativeLinkIntoASiblingFolder", Operation::kReplace,
     [](const fs::path& d) {
         WriteFile(d / "real" / "page.htm", "old");
         // A file of the same name beside the link is no target of it.
         WriteFile(d / "web" / "real" / "page.htm", "old");
         Link(d / "web" / "page.htm", "../real/page.htm");
         return "web/page.htm";
     },
     0, "real/page.htm"},
    {"RelativeLinkInTheSameFolder", Operation::kReplace,
     [](const fs::path& d) {
         WriteFile(d / "web" / "target.htm", "old");
         WriteFile(d / "target.htm", "old");
         Link(d / "web" / "page.htm", "target.htm");
         return "web/page.htm";
     },
     0, "web/target.htm"},
    // Each link of a chain is read from its own folder, not from the folder of the first.
    {"ChainOfRelativeLinksThroughOtherFolders", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "a" / "first.dat", "../b/second.dat");
         Link(d / "b" / "second.dat", "../c/deep/third.dat");
         Link(d / "c" / "deep" / "third.dat", "last.dat");
         WriteFile(d / "c" / "deep" / "last.dat", "old");
         // Decoys where a link read from the wrong folder would lead.
         WriteFile(d / "a" / "last.dat", "old");
         WriteFile(d / "b" / "last.dat", "old");
         WriteFile(d / "c" / "last.dat", "old");
         WriteFile(d / "c" / "deep" / "c" / "deep" / "third.dat", "old");
         return "a/first.dat";
     },
     0, "c/deep/last.dat"},
    {"ChainMixingAbsoluteAndRelativeLinks", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "a" / "first.dat", d / "b" / "second.dat");
         Link(d / "b" / "second.dat", "../c/last.dat");
         WriteFile(d / "c" / "last.dat", "old");
         WriteFile(d / "last.dat", "old");
         return "a/first.dat";
     },
     0, "c/last.dat"},
    {"LinkToALinkInTheSameFolder", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "web" / "a.htm", "b.htm");
         Link(d / "web" / "b.htm", "c.htm");
         WriteFile(d / "web" / "c.htm", "old");
         return "web/a.htm";
     },
     0, "web/c.htm"},
    // A link's ".." is taken from where the link really is, after the folder link before it.
    {"RelativeLinkInsideAFolderReachedThroughALink", Operation::kReplace,
     [](const fs::path& d) {
         WriteFile(d / "deep" / "inner" / "page.htm", "old");
         Link(d / "deep" / "inner" / "link.htm", "../target.htm");
         WriteFile(d / "deep" / "target.htm", "old");
         Link(d / "web" / "shortcut", d / "deep" / "inner");
         // Where ".." would lead if the folder link were taken as a plain folder.
         WriteFile(d / "web" / "target.htm", "old");
         return "web/shortcut/link.htm";
     },
     0, "deep/target.htm"},
    // A dangling link's target is made; the link stays and now leads to it.
    {"DanglingLinkGetsItsTargetMade", Operation::kReplace,
     [](const fs::path& d) {
         fs::create_directories(d / "real");
         Link(d / "web" / "page.htm", "../real/page.htm");
         return "web/page.htm";
     },
     0, "real/page.htm"},
    {"DanglingLinkIntoAMissingFolder", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "web" / "page.htm", "../gone/page.htm");
         WriteFile(d / "web" / "page.htm.bak", "old");
         return "web/page.htm";
     },
     rt::kErrPathNotFound, ""},
    {"LinkLoopOfTwo", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "web" / "a.htm", "../other/b.htm");
         Link(d / "other" / "b.htm", "../web/a.htm");
         return "web/a.htm";
     },
     rt::kErrPathFileAccess, ""},
    {"LinkToItself", Operation::kReplace,
     [](const fs::path& d) {
         Link(d / "web" / "self.htm", "self.htm");
         return "web/self.htm";
     },
     rt::kErrPathFileAccess, ""},
    {"LinkToAFolder", Operation::kReplace,
     [](const fs::path& d) {
         WriteFile(d / "real" / "inside.htm", "old");
         Link(d / "web" / "page.htm", "../real");
         return "web/page.htm";
     },
     rt::kErrPathFileAccess, ""},
    {"CopyOntoARelativeLinkInAnotherFolder", Operation::kCopy,
     [](const fs::path& d) {
         WriteFile(d / "pictures" / "a.gif", "old");
         WriteFile(d / "web" / "a.gif.keep", "old");
         Link(d / "web" / "a.gif", "../pictures/a.gif");
         return "web/a.gif";
     },
     0, "pictures/a.gif"},
    {"CopyOntoAChainEndingInADanglingLink", Operation::kCopy,
     [](const fs::path& d) {
         Link(d / "web" / "a.gif", "../pictures/b.gif");
         Link(d / "pictures" / "b.gif", "c.gif");
         return "web/a.gif";
     },
     0, "pictures/c.gif"},
    {"CopyOntoALinkLoop", Operation::kCopy,
     [](const fs::path& d) {
         Link(d / "web" / "a.gif", "b.gif");
         Link(d / "web" / "b.gif", "a.gif");
         return "web/a.gif";
     },
     rt::kErrPathFileAccess, ""},
};

INSTANTIATE_TEST_SUITE_P(Links, SavingThroughLinks, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy whose source is a link reads the file at the end of the source's chain and leaves the
// source and its chain as they were.
TEST(CopyingThroughLinks, ASourceLinkIsReadThroughToItsLastTarget) {
    TempDir dir;
    const fs::path root = dir.path();
    WriteFile(root / "pictures" / "real.gif", "GIF");
    WriteFile(root / "web" / "real.gif", "decoy");
    Link(root / "web" / "first.gif", "../links/second.gif");
    Link(root / "links" / "second.gif", "../pictures/real.gif");
    fs::create_directories(root / "out");
    auto expected = Tree(root);
    rt::CopyFile(rt::RealFiles(), root / "web" / "first.gif", root / "out" / "copy.gif");
    expected["out/copy.gif"] = "file:GIF";
    EXPECT_EQ(Tree(root), expected);
}

}  // namespace
