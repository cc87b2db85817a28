/*
 * Implements the editor's page windows and the application that holds them. windows_ works as a
 * stack whose back is the active window: OpenPage and NewPage push through Adopt, which gives the
 * document its address in the current web and attaches the trace hook; OpenPage of a file already
 * open moves that window to the back instead. Create registers the new application in a
 * mutex-guarded weak slot, which is what RunningApplication reads. The picture command runs from
 * the command bars' built-in action into RunPictureDialog, which edits the active document with
 * editorChange_ set so the page trace does not report the editor's own edit.
 */
#include "platform/host/application.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/page/html_parser.h"
#include "platform/page/page_file.h"
#include "platform/page/page_memory.h"
#include "platform/rt/error.h"
#include "platform/rt/file_system.h"

namespace tabrix::host {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it never depends on the order in which globals
// are initialized.
std::mutex& RunningMutex() {
    static std::mutex m;
    return m;
}

// Weak, so being the running application does not keep an editor alive; RunningApplication returns
// none once it is gone.
std::weak_ptr<Application>& Running() {
    static std::weak_ptr<Application> app;
    return app;
}

// Every file path is cleaned the same way, so OpenPage's comparison finds "dir/../p.htm" and
// "p.htm" (from the same working folder) to be one window.
fs::path CleanPath(const fs::path& path) {
    return fs::absolute(path).lexically_normal();
}

}  // namespace

// ---- PageView

PageView::PageView(std::shared_ptr<page::Document> document, fs::path file,
                   std::string untitledName)
    : document_(std::move(document)),
      file_(std::move(file)),
      untitledName_(std::move(untitledName)) {}

std::shared_ptr<SiteFile> PageView::ViewFile() const {
    // A new SiteFile is made on each call from the file path and the document's current href, so
    // it reflects the latest save or web change.
    return std::make_shared<SiteFile>(file_, document_->location().href);
}

std::int32_t PageView::ViewState() const {
    // Only SetViewState makes the state readable again.
    if (!stateReadable_) {
        throw rt::Error(rt::kErrInvalidCall, "the page window's state cannot be read");
    }
    return state_;
}

void PageView::SetViewState(std::int32_t state) {
    state_ = state;
    stateReadable_ = true;
}

void PageView::SetViewStateUnreadable() {
    stateReadable_ = false;
}

// ---- Application

std::shared_ptr<Application> Application::Create(win::SettingsStore& store,
                                                 CommandBars::Reporter report) {
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<Application> app(new Application());
    app->bars_ = CommandBars::Load(store, std::move(report));
    // The action is owned by bars_, which the application owns; capturing a strong pointer would
    // form a cycle and keep the application alive forever.
    std::weak_ptr<Application> weak = app;
    app->bars_->SetBuiltInAction(kInsertPictureFromFileId, [weak] {
        if (auto self = weak.lock()) {
            self->RunPictureDialog();
        }
    });
    // A later Create replaces the earlier application as the running one.
    std::lock_guard lock(RunningMutex());
    Running() = app;
    return app;
}

Application::~Application() = default;

std::shared_ptr<Application> RunningApplication() {
    std::lock_guard lock(RunningMutex());
    return Running().lock();
}

std::shared_ptr<page::Document> Application::PageDocument() const {
    if (windows_.empty()) {
        throw rt::Error(rt::kErrObjectRequired, "no page is open");
    }
    // The active page is the last window.
    return windows_.back()->ViewDocument();
}

std::shared_ptr<PageView> Application::CurrentPageView() const {
    return windows_.empty() ? nullptr : windows_.back();
}

std::string Application::AddressOf(const PageView& view) const {
    if (view.file_.empty()) {
        return "unsaved:///" + view.untitledName_;
    }
    return web_->UrlOf(view.file_);
}

void Application::Adopt(const std::shared_ptr<PageView>& view) {
    // The address is set before the trace hook is attached and the window is pushed, so an open
    // page always carries its address in the current web.
    view->document_->location().href = AddressOf(*view);
    ListenTo(*view->document_);
    windows_.push_back(view);
}

void Application::ListenTo(page::Document& document) {
    // With nobody listening, any earlier hook is removed so the document builds no trace.
    if (!pageTrace_) {
        document.setTraceHook(nullptr);
        return;
    }
    // The document holds the hook; a weak capture lets the application die while a document lives
    // on.
    std::weak_ptr<Application> weak = weak_from_this();
    document.setTraceHook([weak](const page::TraceEvent& event) {
        auto self = weak.lock();
        // pageTrace_ is checked again when the hook runs, because a document no longer in windows_
        // can keep a hook after SetPageTrace cleared the listener.
        if (self && !self->editorChange_ && self->pageTrace_) {
            self->pageTrace_(event);
        }
    });
}

void Application::SetPageTrace(page::TraceHook hook) {
    pageTrace_ = std::move(hook);
    for (const auto& view : windows_) {
        ListenTo(*view->document_);
    }
}

void Application::OpenWebFolder(const fs::path& folder) {
    auto web = std::make_shared<SiteWeb>(folder);
    web->Hooks() = web_->Hooks();  // the editor's hooks outlive the web they were set on
    web_ = std::move(web);
    // Saved pages get their address in the new web; unsaved pages keep their "unsaved" address.
    for (const auto& view : windows_) {
        view->document_->location().href = AddressOf(*view);
    }
}

std::shared_ptr<PageView> Application::OpenPage(const fs::path& file) {
    const fs::path path = CleanPath(file);
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        // An open window is moved to the back, making it active, and the file is not read again.
        if ((*it)->file_ == path) {
            auto view = *it;
            windows_.erase(it);
            windows_.push_back(view);
            return view;
        }
    }
    // A page that cannot fit in the memory the process may use is refused before it is read
    // whole, let alone parsed: a parse that runs out of memory cannot stop halfway.
    const std::uint64_t fits = page::LargestPageToOpen();
    // Reading at most one byte more than fits shows that a file is too big without reading all of
    // it: with fits = 1000, up to 1001 bytes are read, and 1001 means too much. When fits equals
    // npos, adding 1 would wrap, so fits is used as is.
    std::string bytes = rt::Files().Read(path, fits < std::string::npos ? fits + 1 : fits);
    if (bytes.size() > fits) {
        std::error_code unknown;
        // If the size cannot be found, 0 is used, and the larger of that and the bytes read goes
        // into the message.
        const std::uintmax_t size = fs::file_size(path, unknown);
        // Its whole size for the message; what was read is too much already.
        page::RefuseToOpen(path.string(),
                           std::max<std::uintmax_t>(unknown ? 0 : size, bytes.size()));
    }
    // This object stays alive for the rest of the function, which covers the parse below.
    const page::html_parser::ParserMemoryNote note(
        page::OutOfMemoryLine(path.string(), bytes.size()));
    std::shared_ptr<page::Document> doc = page::DocumentFromFileBytes(std::move(bytes));
    auto view = std::make_shared<PageView>(std::move(doc), path, "");
    Adopt(view);
    return view;
}

std::shared_ptr<PageView> Application::NewPage() {
    std::shared_ptr<page::Document> doc =
        page::Document::Parse("<html><head></head><body></body></html>");
    // The counter is never reset or reused: the first new page is "new_page_1.htm", and the
    // numbers keep rising after pages are closed.
    auto view = std::make_shared<PageView>(std::move(doc), fs::path(),
                                           "new_page_" + std::to_string(++untitled_) + ".htm");
    Adopt(view);
    return view;
}

void Application::SavePage(const std::optional<fs::path>& file) {
    auto view = CurrentPageView();
    if (!view) {
        throw rt::Error(rt::kErrObjectRequired, "no page is open");
    }
    if (!file && view->file_.empty()) {
        throw rt::Error(rt::kErrBadFileName, "the page was never saved: give it a file name");
    }
    // A given file is cleaned like an opened one; otherwise the page is saved to its own file.
    const fs::path target = file ? CleanPath(*file) : view->file_;
    // A path such as "dir/" has no filename and is refused before anything is written.
    if (target.empty() || !target.has_filename()) {
        throw rt::Error(rt::kErrBadFileName, "no file name to save the page as");
    }
    // A failed save leaves the old page whole (and keeps its permission bits and links).
    rt::ReplaceFile(rt::Files(), target, page::DocumentToBytes(*view->document_));
    // The file and address change only after ReplaceFile returns, so a failed save leaves the
    // window as it was.
    view->file_ = target;
    view->document_->location().href = AddressOf(*view);
}

void Application::ClosePage() {
    if (windows_.empty()) {
        throw rt::Error(rt::kErrObjectRequired, "no page is open");
    }
    // The window before it in the stack becomes active; the document goes once nothing else holds
    // it.
    windows_.pop_back();
}

void Application::Deactivate() {
    // Sinks receive an empty pointer when no page is open.
    WindowDeactivate.Raise(CurrentPageView());
}

void Application::RunPictureDialog() {
    if (!pictureAnswerer_) {
        throw rt::Error(rt::kErrNotSupported, "the picture dialog has no one to answer it");
    }
    const std::optional<std::string> answer = pictureAnswerer_();
    if (!answer) {
        return;  // cancelled: the page stays as it was
    }
    const fs::path picture = CleanPath(*answer);
    if (rt::KindOf(rt::Files(), picture) != rt::FileKind::File) {
        throw rt::Error(rt::kErrFileNotFound, "no picture file " + picture.string());
    }
    // This fails when no page is open, but only after the answer and the file check.
    auto doc = PageDocument();
    // The picture the selection stands on: a selected control, or the span of exactly one.
    page::Element* old = nullptr;
    auto& selection = doc->selection();
    // A control selection takes its element; otherwise a text range that encloses exactly one
    // element is used only when that element is an img.
    if (selection.kind() == page::SelectionKind::kControl) {
        old = selection.controlElement();
    } else if (auto* enclosed = selection.createRange().enclosedElement();
               enclosed != nullptr && enclosed->is("img")) {
        old = enclosed;
    }
    // Set around the edit so the trace hook skips it. Both the normal path and the catch path
    // reset it, so a failure cannot leave page tracing silenced.
    editorChange_ = true;
    try {
        page::Element* img = doc->createElement("img");
        img->setAttribute("src", picture.string());
        // A picture with no parent cannot be replaced in place, so the new one goes in at the
        // selection instead.
        if (old != nullptr && old->parentNode() != nullptr) {
            old->parentNode()->insertBefore(img, old);
            old->remove();
        } else {
            page::TextRange range = selection.createRange();
            // Pasting "" first clears whatever the selection covers; the insertion point is then
            // the validated start of the range.
            range.pasteHTML("");
            const page::Position at = doc->validate(range.start());
            if (at.node->isText()) {
                // Inside text: the picture goes after it (its parent takes the picture).
                at.node->parentNode()->insertBefore(img, at.node->nextSibling());
            } else {
                // In an element, the picture goes before the child at the offset.
                at.node->insertBefore(img, at.node->childAt(at.offset));
            }
        }
        // The new picture ends up selected on both paths.
        selection.selectControl(img);
    } catch (...) {
        editorChange_ = false;
        throw;
    }
    editorChange_ = false;
}

void Application::ClearSinks() {
    // Clears the application's own event and every Click sink on every command-bar control.
    WindowDeactivate.Clear();
    bars_->ClearSinks();
}

}  // namespace tabrix::host
