/*
 * Shared helpers for the add-in: the host application reference, the folder the add-in library
 * lies in, small text rules and a pass-through to the shell. The connection code sets and clears
 * HostApp, while HostGlobalApp finds the running host by itself. AddinFolder returns an override
 * first and the library's own folder otherwise.
 */
#include "addin/AModule.h"

#include "platform/host/addin_registry.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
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
    // A weak reference does not keep the host alive; once the host has gone, the next call looks
    // up the running application again.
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
    // Computed once, from the module that holds this function's own code, so it names the
    // library's folder whatever the current folder is.
    static const std::filesystem::path folder =
        std::filesystem::path(
            tabrix::host::ModulePathOf(reinterpret_cast<const void*>(&AddinFolder)))
            .parent_path();
    return folder;
}

void SetAddinFolder(std::filesystem::path folder) {
    AddinFolderOverride() = std::move(folder);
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
    // Each search of the folded copy starts just past the last match, so matches never overlap and
    // inserted text is never searched; with text "aXbx", find "x" and repl "yy" the result is
    // "ayybyy".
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
