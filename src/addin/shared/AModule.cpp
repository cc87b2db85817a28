#include "addin/shared/AModule.h"

#include <optional>

#include "platform/host/addin_registry.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "platform/win/message_loop.h"
#include "platform/win/shell.h"

namespace AModule {

std::shared_ptr<tabrix::host::Application> HostApp;
tabrix::win::PictureBox* TargetSwatch = nullptr;

namespace {
std::filesystem::path& AddinFolderOverride() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::shared_ptr<tabrix::host::Application> HostGlobalApp() {
    static std::weak_ptr<tabrix::host::Application> global;
    auto app = global.lock();
    if (!app) {
        app = tabrix::host::RunningApplication();
        if (!app) {
            throw tabrix::rt::Error(tabrix::rt::kErrObjectRequired, "No host application runs");
        }
        global = app;
    }
    return app;
}

std::filesystem::path AddinFolder() {
    if (!AddinFolderOverride().empty()) {
        return AddinFolderOverride();
    }
    static const std::filesystem::path folder =
        std::filesystem::path(
            tabrix::host::ModulePathOf(reinterpret_cast<const void*>(&AddinFolder)))
            .parent_path();
    return folder;
}

void SetAddinFolder(std::filesystem::path folder) {
    AddinFolderOverride() = std::move(folder);
}

namespace {

using tabrix::rt::Require;
using tabrix::rt::Step;

// The hidden marker that holds the placeholder picture while the editor's picture dialog runs.
constexpr std::string_view kMarker =
    "<DIV ID=EdLink1 style='visibility:hidden; position:absolute; top:-1px; left:700px; "
    "WIDTH: 1px;HEIGHT: 1px;'></DIV>";

// The selection as it stood, so that it can be put back once the marker is gone.
struct SavedSelection {
    tabrix::page::SelectionKind kind = tabrix::page::SelectionKind::kCaret;
    tabrix::page::Position start, end;
    tabrix::page::Element* control = nullptr;

    explicit SavedSelection(const tabrix::page::Selection& s)
        : kind(s.kind()), start(s.start()), end(s.end()), control(s.controlElement()) {}
    void Restore(tabrix::page::Selection& s) const {
        if (kind == tabrix::page::SelectionKind::kControl) {
            s.selectControl(control);
        } else if (kind == tabrix::page::SelectionKind::kText) {
            s.setSpan(start, end);
        } else {
            s.setCaret(start);
        }
    }
};

// The source in the placeholder's markup: the text after the first "src=" and its opening
// quote, up to the next double quote.
std::string SourceIn(const std::string& html) {
    std::string result;
    const auto p = html.find("src=");
    if (p == std::string::npos) {
        return result;
    }
    for (auto i = p + 5; i < html.size() && html[i] != '"'; ++i) {
        result.push_back(html[i]);
    }
    return result;
}

}  // namespace

void PasteAtSelection(std::string_view html) {
    std::shared_ptr<tabrix::page::Document> document;
    std::optional<tabrix::page::TextRange> range;
    Step([&] { document = Require(HostApp)->PageDocument(); });
    Step([&] { range.emplace(Require(document)->selection().createRange()); });
    Step([&] { Require(range)->select(); });
    Step([&] { Require(range)->pasteHTML(html); });
}

std::string PickPictureSrc() {
    std::shared_ptr<tabrix::page::Document> doc;
    std::optional<SavedSelection> saved;
    std::optional<tabrix::page::TextRange> range;
    tabrix::page::Element* marker = nullptr;
    std::string result;
    if (!Step([&] { doc = Require(HostApp)->PageDocument(); })) {
        return result;
    }
    Step([&] { saved.emplace(doc->selection()); });
    // The marker goes at the end of the body rather than over the selection: pasted over the
    // selection it would delete the author's selected content, and at a caret inside a
    // paragraph it would split the paragraph for good.
    Step([&] { Require(doc->body())->insertAdjacentHTML("BeforeEnd", kMarker); });
    Step([] { tabrix::win::DoEvents(); });
    Step([] { tabrix::win::DoEvents(); });
    Step([&] {
        Require(doc->all().tags("DIV").item("EdLink1"))
            ->insertAdjacentHTML("AfterBegin", "<IMG ID=EdLink2 SRC=''>");
    });
    Step([&] {
        auto* image = doc->all().tags("IMG").item("EdLink2");
        range.emplace(doc->selection().createRange());
        Require(range)->moveToElementText(Require(image));
        Require(range)->select();
    });
    Step([&] {
        Require(HostApp)
            ->CommandBarSet()
            ->Item("Insert")
            ->Controls()
            ->Item("Picture")
            ->Controls()
            ->Item("From File...")
            ->Execute();
    });
    Step([] { tabrix::win::DoEvents(); });
    Step([&] {
        marker = Require(Require(doc->body())->all().tags("DIV").item("EdLink1"));
        // A picture selected as a control gives no text range: the earlier one serves.
        Step([&] { range.emplace(doc->selection().createRange()); });
        Require(range)->moveToElementText(marker);
        Require(range)->select();
        result = SourceIn(Require(range)->htmlText());
    });
    // The marker goes as a whole, so no element with its id is left in the page.
    Step([&] {
        if (marker != nullptr) {
            marker->setOuterHTML("");
        }
    });
    Step([&] {
        if (saved) {
            saved->Restore(doc->selection());
        }
    });
    return result;
}

std::shared_ptr<tabrix::host::SiteFolder> GetPageFolder() {
    std::shared_ptr<tabrix::host::SiteFolder> folder;
    std::shared_ptr<tabrix::host::SiteWeb> web;
    std::string href;
    Step([&] { web = Require(Require(HostApp)->OpenWeb()); });
    Step([&] { href = Require(HostApp)->PageDocument()->location().href; });
    if (!web || web->WebLocation().empty()) {
        return folder;
    }
    if (href.rfind("unsaved", 0) == 0) {
        Step([&] { folder = web->TopFolder(); });
        return folder;
    }
    // A saved page: the folder its file lies in, inside the web or not. When that folder is
    // gone there is none, so nothing is written anywhere else.
    Step([&] {
        const std::filesystem::path page =
            tabrix::rt::StartsWithNoCase(href, "file://") ? UrlToLocalPath(href) : std::string();
        if (page.is_absolute()) {
            folder = web->FolderAt(page.parent_path());
        }
    });
    return folder;
}

std::string UrlToLocalPath(std::string_view s) {
    // The path keeps its "/" separators here; only the scheme and host part "file://" goes, so
    // the path's own leading "/" stays.
    constexpr std::string_view kScheme = "file:///";
    if (s.size() > kScheme.size() && tabrix::rt::StartsWithNoCase(s, kScheme)) {
        s.remove_prefix(kScheme.size() - 1);
    }
    return std::string(s);
}

bool IsAlphaNumeric(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (char ch : s) {
        const bool ok = ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= 'a' && ch <= 'z');
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl) {
    if (find.empty()) {
        return std::string(text);
    }
    // Fold once; folding keeps byte offsets, so matches in the folded text are matches in the
    // original.
    const std::string folded = tabrix::rt::ToLower(text);
    const std::string needle = tabrix::rt::ToLower(find);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (auto p = folded.find(needle); p != std::string::npos; p = folded.find(needle, start)) {
        result.append(text.substr(start, p - start));
        result.append(repl);
        start = p + needle.size();
    }
    result.append(text.substr(start));
    return result;
}

std::int32_t ShellOpen(const std::string& path) {
    return tabrix::win::ShellOpen(path);
}

}  // namespace AModule
