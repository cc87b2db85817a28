/*
 * Exercises the host Application built over a settings store in a temporary folder, with a small
 * web of two pages and a picture written in SetUp. Each test drives pages through the application:
 * opening, creating, saving and closing them, then checks the views, documents, addresses and
 * errors that come back. Failing file calls come from a FaultyFileSystem that ScopedFiles installs
 * for one block only. The last test runs the Insert > Picture > From File... command with a
 * scripted dialog answer.
 */
#include "platform/host/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/page/selector.h"
#include "platform/rt/error.h"
#include "platform/win/settings_store.h"
#include "support/crash_loop.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tabrix::host;
using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;
using tabrix::rt::Error;

// Every test starts with a fresh temp folder, settings file, web folder and application, so
// nothing carries over between tests.
class ApplicationTest : public testing::Test {
  protected:
    void SetUp() override {
        // The web folder's name holds a space, so every path and address the tests build passes
        // through one.
        web_ = dir_.path() / "My Web";
        WriteFile(web_ / "index.htm", "<html><head></head><body><p>home</p></body></html>");
        // This page sits two folders deep and holds an empty-src img with id EdLink2, the
        // placeholder that the picture test selects and replaces.
        WriteFile(web_ / "images" / "icons" / "page.htm",
                  "<html><head></head><body><p id=p>x<img id=EdLink2 src=''>y</p></body></html>");
        WriteFile(web_ / "images" / "pic.gif", "GIF89a");
        // The application is created only after the files exist and after store_ is built.
        app_ = Application::Create(store_);
    }

    tabrix::host::test::TempDir dir_;
    // store_ reads dir_.path(), so it has to stay declared after dir_, because members are
    // initialized in declaration order.
    tabrix::win::SettingsStore store_{dir_.path() / "settings.ini"};
    fs::path web_;
    std::shared_ptr<Application> app_;
};

// With nothing opened, there is no current view and PageDocument throws. The web's location is
// empty, RunningApplication returns this app, and the default menu bar already has Tools.
TEST_F(ApplicationTest, NoPageMeansNoWindowAndNoDocument) {
    EXPECT_EQ(app_->CurrentPageView(), nullptr);
    EXPECT_THROW(app_->PageDocument(), Error);
    EXPECT_EQ(app_->OpenWeb()->WebLocation(), "");
    EXPECT_EQ(RunningApplication(), app_);
    EXPECT_NO_THROW(app_->CommandBarSet()->Item("Menu Bar")->Controls()->Item("Tools"));
}

// A page's href is the web's top folder URL followed by its path inside the web folder, so
// page.htm under images/icons gives top + "/images/icons/page.htm".
TEST_F(ApplicationTest, PageAddressesFollowTheWeb) {
    app_->OpenWebFolder(web_);
    const auto top = app_->OpenWeb()->TopFolder()->FolderUrl();
    auto view = app_->OpenPage(web_ / "images" / "icons" / "page.htm");
    EXPECT_EQ(view->ViewDocument()->location().href, top + "/images/icons/page.htm");
    EXPECT_EQ(view->ViewFile()->Name(), "page.htm");
    EXPECT_EQ(app_->PageDocument(), view->ViewDocument());
    EXPECT_EQ(app_->CurrentPageView(), view);

    // A new page becomes the current view and carries an "unsaved" href until it gets a file.
    auto fresh = app_->NewPage();
    const std::string href = fresh->ViewDocument()->location().href;
    EXPECT_EQ(href.substr(0, 7), "unsaved");
    EXPECT_EQ(app_->CurrentPageView(), fresh);

    // Saving gives the page its place in the web.
    app_->SavePage(web_ / "images" / "new.htm");
    EXPECT_EQ(fresh->ViewDocument()->location().href, top + "/images/new.htm");
    EXPECT_EQ(fresh->ViewFile()->Name(), "new.htm");
}

// Opening a file already open, even by another spelling such as images/../index.htm, returns its
// existing view. The edited body is kept, so the file was not read again, and the window count
// stays at 2 after three opens.
TEST_F(ApplicationTest, OpeningAnOpenPageActivatesItsWindowWithoutReadingAgain) {
    auto first = app_->OpenPage(web_ / "index.htm");
    first->ViewDocument()->body()->setInnerHTML("<p>edited</p>");
    app_->OpenPage(web_ / "images" / "icons" / "page.htm");
    auto again = app_->OpenPage(web_ / "images" / ".." / "index.htm");
    EXPECT_EQ(again, first);
    EXPECT_EQ(app_->CurrentPageView(), first);
    EXPECT_EQ(app_->Windows().size(), 2u);
    // Closing the current page makes the remaining one current; closing when none is left throws.
    app_->ClosePage();
    EXPECT_EQ(app_->CurrentPageView()->ViewFile()->Name(), "page.htm");
    app_->ClosePage();
    EXPECT_EQ(app_->CurrentPageView(), nullptr);
    EXPECT_THROW(app_->ClosePage(), Error);
}

// Saving throws with no page, with a new page that has no name, and into a missing folder. A plain
// save of an opened page writes the document's whole serialized HTML back to its file.
TEST_F(ApplicationTest, SaveWritesThePageAndRefusesWhatItCannotDo) {
    EXPECT_THROW(app_->SavePage(), Error);
    app_->NewPage();
    EXPECT_THROW(app_->SavePage(), Error);  // never saved: a name is needed
    EXPECT_THROW(app_->SavePage(dir_.path() / "missing" / "a.htm"), Error);
    app_->OpenPage(web_ / "index.htm");
    app_->PageDocument()->body()->setInnerHTML("<p>saved</p>");
    app_->SavePage();
    EXPECT_EQ(ReadFile(web_ / "index.htm"), "<html><head></head><body><p>saved</p></body></html>");
    EXPECT_THROW(app_->OpenPage(web_ / "missing.htm"), Error);
    EXPECT_THROW(app_->OpenPage(web_ / "images"), Error);
}

// The save's error tells what went wrong, by the one mapping of the system's errors: a full disk
// is "Disk full", not a permission error; a missing folder is "Path not found". The page on disk
// stays as it was.
TEST_F(ApplicationTest, AFailedSaveSaysWhyAndKeepsTheOldPage) {
    const std::string before = ReadFile(web_ / "index.htm");
    app_->OpenPage(web_ / "index.htm");
    app_->PageDocument()->body()->setInnerHTML("<p>saved</p>");
    // Each case gives the errno the faulty system reports, the file step whose first call fails,
    // and the error number the save must raise. Both ENOSPC on write and EDQUOT on rename give
    // disk full.
    const struct {
        int error;
        tabrix::test::FileOp step;
        int number;
    } cases[] = {
        {ENOSPC, tabrix::test::FileOp::Write, tabrix::rt::kErrDiskFull},
        {EDQUOT, tabrix::test::FileOp::Rename, tabrix::rt::kErrDiskFull},
        {EACCES, tabrix::test::FileOp::Write, tabrix::rt::kErrPermission},
        {EIO, tabrix::test::FileOp::Rename, tabrix::rt::kErrPathFileAccess},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        // A fresh faulty file system is made for each case and is installed only for this loop
        // pass.
        tabrix::test::FaultyFileSystem files;
        tabrix::test::ScopedFiles scoped(files);
        files.FailAs(c.error);
        files.FailCall(1, c.step);
        try {
            app_->SavePage();
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number) << e.what();
        }
        // Fired confirms that the injected fault was reached, so the error came from it and not
        // from an earlier check.
        EXPECT_TRUE(files.Fired());
        EXPECT_EQ(ReadFile(web_ / "index.htm"), before);
    }
    // Here no faulty system is installed, so this error comes from the real missing folder.
    try {
        app_->SavePage(dir_.path() / "missing" / "a.htm");
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrPathNotFound) << e.what();
    }
    // The web folder still holds only index.htm and images: the failed saves left no extra files
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(web_), fs::directory_iterator()), 2);
}

// A save killed before any of its file steps leaves the old page or the new one, whole, and
// nothing the web's listing takes for a file of its own.
TEST_F(ApplicationTest, ASaveCutShortAtEveryStepLeavesTheOldPageOrTheNew) {
    const fs::path file = web_ / "index.htm";
    const std::string before = ReadFile(file);
    const std::string after = "<html><head></head><body><p>saved</p></body></html>";
    app_->OpenPage(file);
    app_->PageDocument()->body()->setInnerHTML("<p>saved</p>");
    // The first lambda resets before each cut: it rewrites the old page and deletes scratch files
    // under web_. The second is the save being cut short, and the third checks the state after
    // each cut, ignoring the number it gets.
    tabrix::test::CutShortAtEveryStep(
        [&] {
            WriteFile(file, before);
            for (const fs::path& left : tabrix::test::ScratchFilesUnder(web_)) {
                fs::remove(left);
            }
        },
        [&](tabrix::rt::FileSystem&) { app_->SavePage(); },
        [&](int) {
            const std::string now = ReadFile(file);
            EXPECT_TRUE(now == before || now == after) << now;
            // The finished-file listing must show only index.htm, so any partial file a cut leaves
            // must be one that the listing skips.
            EXPECT_EQ(tabrix::rt::ListFinishedFiles(tabrix::rt::RealFiles(), web_),
                      std::vector<std::string>{"index.htm"});
        });
    // The final run is not cut short, so the new page ends up on disk.
    EXPECT_EQ(ReadFile(file), after);
}

// The view state reads 1 on open. After SetViewStateUnreadable, reading throws until the next set.
TEST_F(ApplicationTest, ViewStateIsSettableAndCanFailToRead) {
    auto view = app_->OpenPage(web_ / "index.htm");
    EXPECT_EQ(view->ViewState(), 1);
    view->SetViewState(2);
    EXPECT_EQ(view->ViewState(), 2);
    view->SetViewStateUnreadable();
    EXPECT_THROW(view->ViewState(), Error);
    view->SetViewState(1);
    EXPECT_EQ(view->ViewState(), 1);
}

TEST_F(ApplicationTest, DeactivateReachesEveryBoundSink) {
    std::vector<std::shared_ptr<PageView>> seen;
    // The subscription is held in sub for the whole test, so both Deactivate calls reach the sink.
    auto sub = app_->WindowDeactivate.Subscribe(
        [&](const std::shared_ptr<PageView>& window) { seen.push_back(window); });
    app_->Deactivate();
    auto view = app_->OpenPage(web_ / "index.htm");
    app_->Deactivate();
    // With no page open, the event carries nullptr, and after opening it carries that view.
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<PageView>>{nullptr, view}));
}

// The picture command replaces the selected placeholder by the chosen picture, with a
// lower-case src holding the file's path; cancelling leaves the placeholder.
TEST_F(ApplicationTest, PictureDialogReplacesTheSelectedPlaceholder) {
    app_->OpenWebFolder(web_);
    auto view = app_->OpenPage(web_ / "images" / "icons" / "page.htm");
    auto doc = view->ViewDocument();
    std::vector<std::string> traced;
    // The trace collects page events, so the test can check below that the picture insert raised
    // none.
    app_->SetPageTrace([&](const tabrix::page::TraceEvent& e) { traced.push_back(e.text); });
    std::optional<std::string> answer;
    // The dialog answers with whatever answer holds, and an empty optional means the user
    // cancelled.
    app_->SetPictureAnswerer([&] { return answer; });
    auto fromFile =
        app_->CommandBarSet()->Item("Insert")->Controls()->Item("Picture")->Controls()->Item(
            "From File...");

    // The placeholder img is selected as the element the command will replace.
    auto range = doc->selection().createRange();
    range.moveToElementText(tabrix::page::QuerySelector(*doc, "#EdLink2"));
    range.select();
    fromFile->Execute();  // cancelled
    EXPECT_EQ(doc->body()->innerHTML(), "<p id=\"p\">x<img id=\"EdLink2\" src=\"\">y</p>");

    // The chosen file lies inside the web, so the new src is the web location + "/images/pic.gif".
    // The replacement img no longer carries the EdLink2 id.
    answer = (web_ / "images" / "pic.gif").string();
    fromFile->Execute();
    EXPECT_EQ(
        doc->body()->innerHTML(),
        "<p id=\"p\">x<img src=\"" + app_->OpenWeb()->WebLocation() + "/images/pic.gif\">y</p>");
    // After the insert, the selection is a control selection.
    EXPECT_EQ(doc->selection().kind(), tabrix::page::SelectionKind::kControl);
    EXPECT_TRUE(traced.empty());  // the editor's own change is not the add-in's

    // A chosen file that does not exist makes the command throw.
    answer = (web_ / "missing.gif").string();
    EXPECT_THROW(fromFile->Execute(), Error);
}

}  // namespace
