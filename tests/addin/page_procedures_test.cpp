#include <gtest/gtest.h>

#include "addin/AModule.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/selector.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using PageProcedures = ShellFixture;

TEST_F(PageProcedures, PageFolderOfPagesInSubFoldersAtTheTopAndUnsaved) {
    ConnectAddin();
    fs::create_directories(root_ / "web" / "images" / "icons");
    app_->OpenPage(WritePage("images/icons/page.htm", "<p>x</p>"));
    auto folder = AModule::GetPageFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->LocalPath(), root_ / "web" / "images" / "icons");

    app_->OpenPage(WritePage("top.htm", "<p>x</p>"));
    folder = AModule::GetPageFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->LocalPath(), root_ / "web");

    app_->NewPage();
    folder = AModule::GetPageFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->LocalPath(), root_ / "web");
}

TEST_F(PageProcedures, PageFolderPassesOverASegmentThatIsNoFolder) {
    ConnectAddin();
    app_->OpenPage(WritePage("a/b/page.htm", "<p>x</p>"));
    fs::remove_all(root_ / "web" / "a" / "b");
    fs::create_directories(root_ / "web" / "a");
    const auto folder = AModule::GetPageFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->LocalPath(), root_ / "web" / "a");
}

class PickPicture : public ShellFixture {
  protected:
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
    app_->SetPictureAnswerer([&] { return std::optional<std::string>(picture); });
    EXPECT_EQ(AModule::PickPictureSrc(), picture);
    EXPECT_EQ(doc_->serialize(), before_);
    EXPECT_EQ(doc_->selection().createRange().htmlText(), "two");
}

TEST_F(PickPicture, ACancelledPickGivesNothingAndChangesNothing) {
    app_->SetPictureAnswerer([] { return std::optional<std::string>(); });
    EXPECT_EQ(AModule::PickPictureSrc(), "");
    EXPECT_EQ(doc_->serialize(), before_);
    EXPECT_EQ(doc_->selection().createRange().htmlText(), "two");
}

TEST_F(PickPicture, WithoutAPageOrAPictureDialogTheResultIsEmpty) {
    app_->SetPictureAnswerer({});  // the dialog fails
    EXPECT_EQ(AModule::PickPictureSrc(), "");
    EXPECT_EQ(doc_->serialize(), before_);
    app_->ClosePage();
    EXPECT_EQ(AModule::PickPictureSrc(), "");
}

}  // namespace
