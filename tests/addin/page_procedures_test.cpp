/*
 * Tests AModule::GetPageFolder and AModule::PickPictureSrc on a host whose pages lie under the
 * fixture's root. GetPageFolder must give the folder of the page's own file, or the web's folder
 * for a page never saved. It gives nothing when no web is open or the page's folder has been
 * removed. PickPictureSrc must return the source the picture dialog gives, leaving the page's
 * markup and its selection exactly as they were.
 */
#include <gtest/gtest.h>

#include "addin/shared/AModule.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/selector.h"
#include "support/shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using PageProcedures = ShellFixture;

// Where pictures go for the active page. Paths are relative to the test's root; the web is "web".
struct PageFolderCase {
    const char* name;
    const char* page;    // the page opened ("" for a new page never saved)
    const char* web;     // the web open ("" for none)
    const char* folder;  // the folder given (nullptr for none)
};

// Each case names the page, the web and the folder expected, relative to root_; a nullptr folder
// means no folder may be given.
const PageFolderCase kPageFolders[] = {
    {"SubFolderOfTheWeb", "web/images/icons/page.htm", "web", "web/images/icons"},
    {"TopOfTheWeb", "web/top.htm", "web", "web"},
    {"NeverSaved", "", "web", "web"},
    // A saved page outside the open web gets its own folder, not a folder of the web that
    // happens to share its last segments.
    {"OutsideTheWeb", "x/abcd/sub/p.htm", "web", "x/abcd/sub"},
    {"OutsideTheWebAtItsTop", "loose.htm", "web", "."},
    {"NoWebOpen", "web/images/icons/page.htm", "", nullptr},
    {"NoWebNeverSaved", "", "", nullptr},
};

class PageFolder : public ShellFixture, public testing::WithParamInterface<PageFolderCase> {};

TEST_P(PageFolder, IsTheFolderOfThePagesOwnFile) {
    const PageFolderCase& c = GetParam();
    fs::create_directories(root_ / "web" / "images" / "icons");
    // web/sub exists beside x/abcd/sub, so a folder picked by matching the page's last segments
    // would land inside the web.
    fs::create_directories(root_ / "web" / "sub");
    fs::create_directories(root_ / "x" / "abcd" / "sub");
    if (std::string(c.web).empty()) {
        // A fresh application replaces the fixture's, which leaves no web open for these cases.
        app_ = tabrix::host::Application::Create(tabrix::win::Settings());  // no web open
    } else {
        app_->OpenWebFolder(root_ / c.web);
    }
    ConnectAddin();
    if (std::string(c.page).empty()) {
        app_->NewPage();
    } else {
        const fs::path page = root_ / c.page;
        fs::create_directories(page.parent_path());
        std::ofstream(page) << "<p>x</p>";
        app_->OpenPage(page);
    }
    const auto folder = AModule::GetPageFolder();
    if (c.folder == nullptr) {
        EXPECT_FALSE(folder);
        return;
    }
    ASSERT_TRUE(folder);
    // "." means root_ itself; root_ / "." would not compare equal to root_ as a path.
    const fs::path expected = std::string(c.folder) == "." ? root_ : root_ / c.folder;
    EXPECT_EQ(folder->LocalPath(), expected);
    EXPECT_EQ(folder->FolderUrl(), "file://" + folder->LocalPath().string());
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFolder, testing::ValuesIn(kPageFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageProcedures, PageFolderIsNoneWhenThePagesFolderIsGone) {
    ConnectAddin();
    app_->OpenPage(WritePage("a/b/page.htm", "<p>x</p>"));
    // The page was written as web/a/b/page.htm under root_; removing its folder after opening
    // leaves no folder to give.
    fs::remove_all(root_ / "web" / "a" / "b");
    EXPECT_FALSE(AModule::GetPageFolder());
}

class PickPicture : public ShellFixture {
  protected:
    // Each test starts connected, with a picture whose name holds a space, a page open and the
    // bold element's contents selected; before_ keeps the serialized markup for comparison.
    void SetUp() override {
        ShellFixture::SetUp();
        ConnectAddin();
        fs::create_directories(root_ / "web" / "images");
        std::ofstream(root_ / "web" / "images" / "a b.gif") << "GIF89a";
        app_->OpenPage(WritePage("page.htm", "<p id=p>one <b id=sel>two</b> three</p>"));
        doc_ = app_->PageDocument();
        doc_->selection().selectContents(tabrix::page::QuerySelector(*doc_, "#sel"));
        before_ = doc_->serialize();
    }
    std::shared_ptr<tabrix::page::Document> doc_;
    std::string before_;
};

TEST_F(PickPicture, ReturnsTheSourceTheEditorWroteAndLeavesThePageAndSelectionAlone) {
    const auto picture = (root_ / "web" / "images" / "a b.gif").string();
    // The answerer decides what the picture dialog returns, here the picture's local path, which
    // must come back unchanged.
    app_->SetPictureAnswerer([&] { return std::optional<std::string>(picture); });
    EXPECT_EQ(AModule::PickPictureSrc(), picture);
    EXPECT_EQ(doc_->serialize(), before_);
    EXPECT_EQ(doc_->selection().createRange().htmlText(), "two");
}

TEST_F(PickPicture, ACancelledPickGivesNothingAndChangesNothing) {
    // An empty optional is a cancelled pick.
    app_->SetPictureAnswerer([] { return std::optional<std::string>(); });
    EXPECT_EQ(AModule::PickPictureSrc(), "");
    EXPECT_EQ(doc_->serialize(), before_);
    EXPECT_EQ(doc_->selection().createRange().htmlText(), "two");
}

TEST_F(PickPicture, WithoutAPageOrAPictureDialogTheResultIsEmpty) {
    // An empty answerer makes the dialog fail; after ClosePage there is no page at all, and both
    // give an empty string.
    app_->SetPictureAnswerer({});  // the dialog fails
    EXPECT_EQ(AModule::PickPictureSrc(), "");
    EXPECT_EQ(doc_->serialize(), before_);
    app_->ClosePage();
    EXPECT_EQ(AModule::PickPictureSrc(), "");
}

}  // namespace
