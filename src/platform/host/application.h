// The editor application: its page windows, the open web, the command bars and the
// application's events. This is what an add-in receives as its host application.
//
// An add-in calls PageDocument, CurrentPageView, OpenWeb and CommandBarSet, and binds
// WindowDeactivate. Everything else here is the editor's own side, which the console drives:
// opening webs and pages, saving, closing, the page windows' state, the picture dialog's
// answer, and the trace of page changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/command_bars.h"
#include "platform/host/event_source.h"
#include "platform/host/object.h"
#include "platform/host/site_web.h"
#include "platform/page/document.h"

namespace tabrix::win {
class SettingsStore;
}

namespace tabrix::host {

class Application;

// A page window: one page, saved in a file or not yet saved.
class PageView : public Object {
  public:
    PageView(std::shared_ptr<page::Document> document, std::filesystem::path file,
             std::string untitledName);

    // The window's document.
    std::shared_ptr<page::Document> ViewDocument() const { return document_; }
    // The window's web file (for a page not yet saved: a file with its "unsaved" address).
    std::shared_ptr<SiteFile> ViewFile() const;
    // 1 for a normal page window. Fails with rt::Error when the state was made unreadable.
    std::int32_t ViewState() const;

    // The editor's side: the page file ("" when not yet saved), and the state number.
    const std::filesystem::path& FilePath() const { return file_; }
    const std::string& UntitledName() const { return untitledName_; }
    void SetViewState(std::int32_t state);
    void SetViewStateUnreadable();

  private:
    friend class Application;
    std::shared_ptr<page::Document> document_;
    std::filesystem::path file_;
    std::string untitledName_;
    std::int32_t state_ = 1;
    bool stateReadable_ = true;
};

class Application : public Object, public std::enable_shared_from_this<Application> {
  public:
    // A new editor whose command bars come from `store` (its saved layout, or the editor's
    // own); it becomes the running application. `report` is told of a layout that cannot be
    // read or saved.
    static std::shared_ptr<Application> Create(win::SettingsStore& store,
                                               CommandBars::Reporter report = {});
    ~Application() override;

    // ---- what add-ins call

    // The active page's document; fails with rt::Error kErrObjectRequired when no page is open.
    std::shared_ptr<page::Document> PageDocument() const;
    // The active page window; none when no page is open.
    std::shared_ptr<PageView> CurrentPageView() const;
    // The open web; with no web open, its WebLocation is "" and its TopFolder fails.
    std::shared_ptr<SiteWeb> OpenWeb() const { return web_; }
    std::shared_ptr<CommandBars> CommandBarSet() const { return bars_; }
    // Raised when the editor's window is deactivated, with the active page window (or none).
    EventSource<const std::shared_ptr<PageView>&> WindowDeactivate;

    // ---- the editor's side

    // Opens the web in this folder (fails with rt::Error when it is no folder); the pages
    // already open take their addresses in the new web.
    void OpenWebFolder(const std::filesystem::path& folder);
    // Opens the page in a new window and makes it active, or activates the window that holds
    // it already (without reading the file again). Fails with rt::Error when it cannot be read.
    std::shared_ptr<PageView> OpenPage(const std::filesystem::path& file);
    // A new empty page in a new active window, not yet saved.
    std::shared_ptr<PageView> NewPage();
    // Writes the active page to its file, or to `file` (which it then keeps). Fails with
    // rt::Error when no page is open, a page never saved is given no file, or the file cannot
    // be written; the old file is then left as it was.
    void SavePage(const std::optional<std::filesystem::path>& file = std::nullopt);
    // Closes the active window; the window opened before it becomes active.
    void ClosePage();
    const std::vector<std::shared_ptr<PageView>>& Windows() const { return windows_; }
    // Raises WindowDeactivate.
    void Deactivate();

    // The picture dialog's answer: the chosen file's path, or none when cancelled. Without an
    // answerer the dialog fails.
    using PictureAnswerer = std::function<std::optional<std::string>()>;
    void SetPictureAnswerer(PictureAnswerer answerer) { pictureAnswerer_ = std::move(answerer); }
    // The editor's picture dialog ("Insert" > "Picture" > "From File..."): replaces the selected
    // picture (or inserts at the selection) by a picture of the chosen file, whose src is the
    // file's local path, and leaves it selected. Cancel changes nothing.
    void RunPictureDialog();

    // Hears every change made to any open page (pastes, outerHTML and attribute writes), apart
    // from the editor's own. An empty hook: nobody listens, and the pages build no trace.
    void SetPageTrace(page::TraceHook hook);

    // Unbinds every event sink of the application and its command bars (before the add-ins'
    // code goes away).
    void ClearSinks();

  private:
    Application() = default;
    std::string AddressOf(const PageView& view) const;
    void Adopt(const std::shared_ptr<PageView>& view);
    void ListenTo(page::Document& document);

    std::shared_ptr<SiteWeb> web_ = std::make_shared<SiteWeb>();
    std::shared_ptr<CommandBars> bars_;
    std::vector<std::shared_ptr<PageView>> windows_;  // the last is the active one
    PictureAnswerer pictureAnswerer_;
    page::TraceHook pageTrace_;
    bool editorChange_ = false;
    int untitled_ = 0;
};

// The running application, for an add-in that needs a reference of its own; none when no
// editor runs.
std::shared_ptr<Application> RunningApplication();

}  // namespace tabrix::host
