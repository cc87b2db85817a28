/*
 * Tests SiteWeb, which opens a folder as a web and hands out folder objects through TopFolder,
 * FolderAt and SubFolders()->FolderNamed. Each folder's FolderFiles finds files by name, relative
 * path or file URL, and imports files into the folder. Every test builds the same tree in a
 * temporary directory through the SiteWebTest fixture, then checks paths, URLs and the rt::Error
 * numbers thrown on a miss. Hooks().imported is called for a file copied in, and
 * Hooks().refuseImport can reject one; an import never overwrites and neither imports nor lists
 * ~tbx scratch files.
 */
#include "platform/host/site_web.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::SiteWeb;
using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;
using tabrix::rt::Error;

// A web whose folder name holds a blank, with pictures in nested sub-folders.
class SiteWebTest : public testing::Test {
  protected:
    // The names test escaping: a blank in the web folder and in my pic.gif, a file literally named
    // a%20b.gif, and 100%.gif, whose percent starts no valid escape; outside.gif sits beside the
    // web for lookups that leave it.
    void SetUp() override {
        web_ = dir_.path() / "My Web";
        WriteFile(web_ / "index.htm", "<p>home</p>");
        WriteFile(web_ / "a.gif", "GIF-a");
        WriteFile(web_ / "images" / "b.gif", "GIF-b");
        WriteFile(web_ / "images" / "icons" / "c.gif", "GIF-c");
        WriteFile(web_ / "images" / "icons" / "my pic.gif", "GIF-blank");
        WriteFile(web_ / "a%20b.gif", "GIF-percent-name");
        WriteFile(web_ / "100%.gif", "GIF-percent");
        WriteFile(dir_.path() / "outside.gif", "GIF-out");
    }

    tabrix::host::test::TempDir dir_;
    fs::path web_;
};

TEST_F(SiteWebTest, LocationAndUrlsKeepThePathAsItStands) {
    SiteWeb web(web_.string() + "/");
    EXPECT_EQ(web.WebLocation(), web_.string());
    const auto top = web.TopFolder();
    EXPECT_EQ(top->FolderUrl(), "file://" + web_.string());  // the blank is not encoded
    const auto icons = top->SubFolders()->FolderNamed("images")->SubFolders()->FolderNamed("icons");
    EXPECT_EQ(icons->FolderUrl(), "file://" + web_.string() + "/images/icons");
    EXPECT_EQ(icons->Name(), "icons");
    EXPECT_EQ(web.UrlOf(web_ / "images" / "icons" / "p.htm"),
              "file://" + web_.string() + "/images/icons/p.htm");
    EXPECT_EQ(web.UrlOf(dir_.path() / "outside.gif"),
              "file://" + (dir_.path() / "outside.gif").string());
}

// A default SiteWeb has an empty location and no top folder; a missing path or a file given as the
// web throws.
TEST_F(SiteWebTest, NoWebHasAnEmptyLocationAndNoTopFolder) {
    SiteWeb none;
    EXPECT_EQ(none.WebLocation(), "");
    EXPECT_THROW(none.TopFolder(), Error);
    EXPECT_THROW(SiteWeb(web_ / "missing"), Error);
    EXPECT_THROW(SiteWeb(web_ / "a.gif"), Error);
}

struct LookupCase {
    const char* folder;  // "" for the top folder
    const char* text;    // a name, a relative path, or a URL with "@" standing for the web path
    const char* found;   // path inside the web, or nullptr for a miss
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in \"" << c.folder << "\" -> " << (c.found ? c.found : "(miss)");
}

class FileNamedTest : public SiteWebTest, public testing::WithParamInterface<LookupCase> {};

// "@" is replaced by the web path, so the table holds whatever the temporary directory is; a miss
// must throw an Error numbered kErrSubscript.
TEST_P(FileNamedTest, FindsByNamePathOrUrlAndFailsOnAMiss) {
    SiteWeb web(web_);
    auto folder = web.TopFolder();
    if (*GetParam().folder) {
        folder = folder->SubFolders()->FolderNamed(GetParam().folder);
    }
    std::string text = GetParam().text;
    if (const auto at = text.find('@'); at != std::string::npos) {
        text.replace(at, 1, web_.string());
    }
    if (GetParam().found == nullptr) {
        try {
            folder->FolderFiles()->FileNamed(text);
            FAIL() << "found " << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), tabrix::rt::kErrSubscript);
        }
        return;
    }
    const auto file = folder->FolderFiles()->FileNamed(text);
    const fs::path expected = web_ / GetParam().found;
    EXPECT_EQ(file->LocalPath(), expected);
    EXPECT_EQ(file->Name(), expected.filename().string());
    EXPECT_EQ(file->URL(), "file://" + expected.string());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileNamedTest,
    testing::Values(
        LookupCase{"", "a.gif", "a.gif"}, LookupCase{"", "images/b.gif", "images/b.gif"},
        LookupCase{"", "images/icons/c.gif", "images/icons/c.gif"},
        LookupCase{"", "file://@/images/b.gif", "images/b.gif"},
        LookupCase{"", "FILE://@/a.gif", "a.gif"}, LookupCase{"images", "b.gif", "images/b.gif"},
        LookupCase{"images", "icons/c.gif", "images/icons/c.gif"},
        // misses: not directly in the folder, outside it, a folder, nothing at all
        LookupCase{"", "b.gif", nullptr}, LookupCase{"", "c.gif", nullptr},
        LookupCase{"", "missing.gif", nullptr}, LookupCase{"", "images", nullptr},
        LookupCase{"", "", nullptr}, LookupCase{"", "../outside.gif", nullptr},
        LookupCase{"images", "../a.gif", nullptr}, LookupCase{"images", "file://@/a.gif", nullptr},
        LookupCase{"", "@/a.gif", nullptr}, LookupCase{"", "file://@/../outside.gif", nullptr},
        LookupCase{"", "file:///My%20Web/a.gif", nullptr},
        LookupCase{"", "file://My Web/a.gif", nullptr},  // a machine's name, not a path
        // "%XX" escapes, as pages write names: decoded when the text as it stands finds nothing
        LookupCase{"", "images/icons/my%20pic.gif", "images/icons/my pic.gif"},
        LookupCase{"images", "icons/my%20pic.gif", "images/icons/my pic.gif"},
        LookupCase{"images", "icons/my%20Pic.gif", nullptr},
        LookupCase{"", "file://@/images/icons/my%20pic.gif", "images/icons/my pic.gif"},
        LookupCase{"", "images/icons/my pic.gif", "images/icons/my pic.gif"},
        LookupCase{"", "%69mages/b%2Egif", "images/b.gif"},
        LookupCase{"", "a%20b.gif", "a%20b.gif"}, LookupCase{"", "100%.gif", "100%.gif"},
        LookupCase{"", "100%25.gif", "100%.gif"},
        // an escape may not leave the folder or cut the name short
        LookupCase{"", "images%2Fb.gif", nullptr}, LookupCase{"", "images%2fb.gif", nullptr},
        LookupCase{"", "a.gif%00.png", nullptr}, LookupCase{"images", "%2e%2e/a.gif", nullptr},
        LookupCase{"", "file://@/%2e%2e/outside.gif", nullptr}));

// FolderAt drops "." and a trailing separator, and accepts an existing folder outside the web; a
// folder got this way still reports its imports through the web's imported hook.
TEST_F(SiteWebTest, FolderAtGivesAFolderInsideOrOutsideTheWebWithTheWebsHooks) {
    SiteWeb web(web_);
    std::vector<std::string> imported;
    web.Hooks().imported = [&](const fs::path&, const tabrix::host::SiteFolder& folder) {
        imported.push_back(folder.FolderUrl());
    };
    const auto icons = web.FolderAt(web_ / "images" / "." / "icons" / "");
    EXPECT_EQ(icons->LocalPath(), web_ / "images" / "icons");
    EXPECT_EQ(icons->FolderUrl(), "file://" + web_.string() + "/images/icons");
    EXPECT_EQ(web.FolderAt(web_)->FolderUrl(), "file://" + web_.string());
    fs::create_directories(dir_.path() / "other");
    const auto other = web.FolderAt(dir_.path() / "other");
    EXPECT_EQ(other->FolderUrl(), "file://" + (dir_.path() / "other").string());
    other->FolderFiles()->ImportFile((web_ / "a.gif").string());
    EXPECT_EQ(ReadFile(dir_.path() / "other" / "a.gif"), "GIF-a");
    EXPECT_EQ(imported, std::vector<std::string>{other->FolderUrl()});

    // Each miss pairs a path with the error number FolderAt must throw for it.
    struct Miss {
        fs::path folder;
        int error;
    };
    for (const Miss& miss : {Miss{web_ / "missing", tabrix::rt::kErrPathNotFound},
                             Miss{web_ / "a.gif", tabrix::rt::kErrPathNotFound},
                             Miss{fs::path(), tabrix::rt::kErrPathNotFound}}) {
        try {
            web.FolderAt(miss.folder);
            ADD_FAILURE() << miss.folder;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), miss.error) << miss.folder;
        }
    }
    try {
        // With no web open, FolderAt fails with kErrObjectRequired even for a folder that exists.
        SiteWeb().FolderAt(web_);
        ADD_FAILURE() << "a folder with no web open";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrObjectRequired);
    }
}

// The top folder holds one subfolder, images; dot names, an empty name, a file and a nested path
// all throw instead of resolving.
TEST_F(SiteWebTest, FolderNamedFailsOnAMiss) {
    SiteWeb web(web_);
    const auto subs = web.TopFolder()->SubFolders();
    EXPECT_EQ(subs->Count(), 1);
    for (const char* name : {"missing", "a.gif", "..", ".", "", "images/icons"}) {
        EXPECT_THROW(subs->FolderNamed(name), Error) << name;
    }
}

// Importing a name already in the folder keeps the folder's file and does not call the imported
// hook, so the hook list holds only new.gif.
TEST_F(SiteWebTest, ImportCopiesAndNeverOverwrites) {
    SiteWeb web(web_);
    std::vector<std::string> imported;
    web.Hooks().imported = [&](const fs::path& source, const tabrix::host::SiteFolder& folder) {
        imported.push_back(source.filename().string() + " -> " + folder.Name());
    };
    const auto images = web.TopFolder()->SubFolders()->FolderNamed("images")->FolderFiles();

    WriteFile(dir_.path() / "new.gif", "GIF-new");
    images->ImportFile((dir_.path() / "new.gif").string(), 0);
    EXPECT_EQ(ReadFile(web_ / "images" / "new.gif"), "GIF-new");

    WriteFile(dir_.path() / "b.gif", "GIF-other");
    images->ImportFile((dir_.path() / "b.gif").string(), 0);
    EXPECT_EQ(ReadFile(web_ / "images" / "b.gif"), "GIF-b");  // the web's own file is kept
    EXPECT_EQ(imported, std::vector<std::string>{"new.gif -> images"});

    EXPECT_THROW(images->ImportFile((dir_.path() / "missing.gif").string()), Error);
    EXPECT_THROW(images->ImportFile((web_ / "images" / "icons").string()), Error);
    // Nothing but the imported file was left in the folder.
    EXPECT_EQ(images->Count(), 2);
    // Count 2 is b.gif and new.gif; the directory's third entry is the icons subfolder, so the
    // failed imports left no file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(web_ / "images"), fs::directory_iterator()), 3);
}

// A scratch file is a save or an import in progress, or one a kill cut short: the web never
// imports one nor lists one, and an import removes those of its folder no one has written for
// two hours, leaving one written a moment ago (perhaps still being written).
TEST_F(SiteWebTest, ScratchFilesAreNeitherImportedNorListedAndTheStaleOnesGo) {
    SiteWeb web(web_);
    std::vector<std::string> imported;
    web.Hooks().imported = [&](const fs::path& source, const tabrix::host::SiteFolder&) {
        imported.push_back(source.filename().string());
    };
    const fs::path images = web_ / "images";
    const auto files = web.TopFolder()->SubFolders()->FolderNamed("images")->FolderFiles();
    // A source whose name has the scratch form is not copied in, and the imported hook is not
    // called for it.
    WriteFile(dir_.path() / "~tbxhalfdone.tmp", "GIF-torn");
    files->ImportFile((dir_.path() / "~tbxhalfdone.tmp").string());
    EXPECT_FALSE(fs::exists(images / "~tbxhalfdone.tmp"));

    WriteFile(images / "~tbxhalfdone.tmp", "GIF-torn");
    WriteFile(images / "~tbxlongdead.tmp", "GIF-torn");
    // Backdating by two hours makes this file stale, while the ~tbxhalfdone.tmp written just
    // before counts as fresh.
    fs::last_write_time(images / "~tbxlongdead.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    WriteFile(dir_.path() / "new.gif", "GIF-new");
    files->ImportFile((dir_.path() / "new.gif").string());
    EXPECT_EQ(imported, std::vector<std::string>{"new.gif"});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(images)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The import of new.gif removed the stale scratch file and left the fresh one on disk.
    EXPECT_EQ(names, (std::vector<std::string>{"b.gif", "icons", "new.gif", "~tbxhalfdone.tmp"}));
    std::vector<std::string> listed;
    for (const auto& file : files->Files()) {
        listed.push_back(file->Name());
    }
    // Files lists no scratch file, though one is still on disk.
    EXPECT_EQ(listed, (std::vector<std::string>{"b.gif", "new.gif"}));
}

// A refuseImport returning true makes ImportFile throw for that source and copy nothing, while
// other sources import into the same folder.
TEST_F(SiteWebTest, TheRefusalHookFailsOneFileAndLetsTheOthersThrough) {
    SiteWeb web(web_);
    web.Hooks().refuseImport = [](const fs::path& source, const tabrix::host::SiteFolder&) {
        return source.filename() == "bad.gif";
    };
    WriteFile(dir_.path() / "bad.gif", "x");
    WriteFile(dir_.path() / "good.gif", "y");
    const auto files = web.TopFolder()->FolderFiles();
    EXPECT_THROW(files->ImportFile((dir_.path() / "bad.gif").string()), Error);
    files->ImportFile((dir_.path() / "good.gif").string());
    EXPECT_FALSE(fs::exists(web_ / "bad.gif"));
    EXPECT_TRUE(fs::exists(web_ / "good.gif"));
}

}  // namespace
