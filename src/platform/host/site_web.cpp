#include "platform/host/site_web.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/rt/text.h"

namespace tabrix::host {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileScheme = "file://";

fs::path CleanPath(const fs::path& path) {
    fs::path clean = fs::absolute(path).lexically_normal();
    // "/web/" normalises to "/web/" with an empty last part: drop it, the root excepted.
    if (!clean.has_filename() && clean.has_relative_path()) {
        clean = clean.parent_path();
    }
    return clean;
}

// The path of `file` inside `folder`, or empty when it lies elsewhere.
fs::path Inside(const fs::path& folder, const fs::path& file) {
    const fs::path rel = CleanPath(file).lexically_relative(folder);
    if (rel.empty() || *rel.begin() == ".." || rel == ".") {
        return {};
    }
    return rel;
}

rt::FileKind KindOf(const fs::path& path) {
    rt::FileKind kind = rt::FileKind::Missing;
    rt::Step([&] { kind = rt::KindOf(rt::Files(), path); });
    return kind;
}

bool IsFile(const fs::path& path) {
    return KindOf(path) == rt::FileKind::File;
}

bool IsFolder(const fs::path& path) {
    return !path.empty() && KindOf(path) == rt::FileKind::Folder;
}

// The text with its "%XX" escapes decoded; none when an escape stands for "/" or NUL, which no
// file name holds.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    std::size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        const std::string part = rt::PercentDecoded(text.substr(start, slash - start));
        if (part.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
            return std::nullopt;
        }
        plain += part;
        if (slash == std::string_view::npos) {
            return plain;
        }
        plain += '/';
        start = slash + 1;
    }
}

[[noreturn]] void NoSuchFile(std::string_view nameOrUrl, const SiteFolder& folder) {
    throw rt::Error(rt::kErrSubscript,
                    "no file \"" + std::string(nameOrUrl) + "\" in " + folder.FolderUrl());
}

}  // namespace

std::string FileUrl(const fs::path& path) {
    return std::string(kFileScheme) + path.string();
}

// ---- SiteFile

SiteFile::SiteFile(fs::path path, std::string url) : path_(std::move(path)), url_(std::move(url)) {}

std::string SiteFile::Name() const {
    if (!path_.empty()) {
        return path_.filename().string();
    }
    const std::size_t slash = url_.find_last_of("/:");
    return slash == std::string::npos ? url_ : url_.substr(slash + 1);
}

// ---- SiteFiles

SiteFiles::SiteFiles(std::shared_ptr<const SiteFolder> folder) : folder_(std::move(folder)) {}

std::shared_ptr<SiteFile> SiteFiles::FileNamed(std::string_view nameOrUrl) const {
    if (auto file = Find(nameOrUrl)) {
        return file;
    }
    // A name or URL as a page writes it: "%XX" escapes stand for their bytes, so
    // "my%20pic.gif" is the file "my pic.gif". The text as it stands comes first, as the web's
    // own URLs are not escaped.
    if (nameOrUrl.find('%') != std::string_view::npos) {
        if (const auto plain = Unescaped(nameOrUrl)) {
            if (auto file = Find(*plain)) {
                return file;
            }
        }
    }
    NoSuchFile(nameOrUrl, *folder_);
}

std::shared_ptr<SiteFile> SiteFiles::Find(std::string_view nameOrUrl) const {
    const fs::path& base = folder_->LocalPath();
    fs::path rel;
    if (rt::StartsWithNoCase(nameOrUrl, kFileScheme)) {
        // Only a path from the root: "file://server/x" names another machine.
        const std::string_view path = nameOrUrl.substr(kFileScheme.size());
        if (!path.empty() && path.front() == '/') {
            rel = Inside(base, fs::path(std::string(path)));
        }
    } else if (!nameOrUrl.empty() && nameOrUrl.front() != '/') {
        rel = fs::path(std::string(nameOrUrl)).lexically_normal();
        if (rel.empty() || *rel.begin() == ".." || rel == "." || !rel.has_filename()) {
            rel.clear();
        }
        // A bare name finds files directly in the folder only.
        if (nameOrUrl.find('/') == std::string_view::npos && rel != fs::path(nameOrUrl)) {
            rel.clear();
        }
    }
    if (rel.empty() || !IsFile(base / rel)) {
        return nullptr;
    }
    std::string url = folder_->FolderUrl();
    for (const fs::path& part : rel) {
        url += "/" + part.string();
    }
    return std::make_shared<SiteFile>(base / rel, std::move(url));
}

std::vector<std::shared_ptr<SiteFile>> SiteFiles::Files() const {
    std::vector<std::shared_ptr<SiteFile>> files;
    std::vector<std::string> names;
    rt::Step([&] { names = rt::ListFinishedFiles(rt::Files(), folder_->LocalPath()); });
    for (const std::string& name : names) {
        files.push_back(std::make_shared<SiteFile>(folder_->LocalPath() / name,
                                                   folder_->FolderUrl() + "/" + name));
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    return files;
}

void SiteFiles::ImportFile(std::string_view localPath, std::int32_t /*flags*/) {
    const fs::path source{std::string(localPath)};
    rt::FileSystem& files = rt::Files();
    const rt::FileKind kind = rt::KindOf(files, source);
    if (kind == rt::FileKind::Missing) {
        throw rt::Error(rt::kErrFileNotFound, "file not found: " + source.string());
    }
    if (kind != rt::FileKind::File || !source.has_filename()) {
        throw rt::Error(rt::kErrPathFileAccess, "not a file: " + source.string());
    }
    // A scratch file is a save or an import in progress, or one a kill cut short: never a
    // picture of the author's, whatever it holds.
    if (rt::IsScratchName(source.filename().string())) {
        return;
    }
    const SiteWebHooks& hooks = folder_->Hooks();
    if (hooks.refuseImport && hooks.refuseImport(source, *folder_)) {
        throw rt::Error(rt::kErrPermission, "the editor did not import " + source.string());
    }
    // What imports into this folder cut short by a kill left behind goes once no one can be
    // writing it.
    rt::RemoveScratchFiles(files, folder_->LocalPath(), rt::StaleScratchAge());
    // Never overwrite: a file of that name already in the web (or one that appears meanwhile)
    // stays as it is, and a failed copy never leaves a half-written file under the name.
    if (!rt::CopyToNewFile(files, source, folder_->LocalPath() / source.filename())) {
        return;
    }
    if (hooks.imported) {
        hooks.imported(source, *folder_);
    }
}

// ---- SiteFolder

SiteFolder::SiteFolder(fs::path path, std::string url, std::shared_ptr<const SiteWebHooks> hooks)
    : path_(std::move(path)), url_(std::move(url)), hooks_(std::move(hooks)) {}

std::string SiteFolder::Name() const {
    return path_.filename().string();
}

std::shared_ptr<SiteFiles> SiteFolder::FolderFiles() const {
    return std::make_shared<SiteFiles>(shared_from_this());
}

std::shared_ptr<SiteFolders> SiteFolder::SubFolders() const {
    return std::make_shared<SiteFolders>(shared_from_this());
}

// ---- SiteFolders

SiteFolders::SiteFolders(std::shared_ptr<const SiteFolder> parent) : parent_(std::move(parent)) {}

std::shared_ptr<SiteFolder> SiteFolders::FolderNamed(std::string_view name) const {
    const std::string text(name);
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
        !IsFolder(parent_->LocalPath() / text)) {
        throw rt::Error(rt::kErrSubscript, "no folder \"" + text + "\" in " + parent_->FolderUrl());
    }
    return std::make_shared<SiteFolder>(parent_->LocalPath() / text,
                                        parent_->FolderUrl() + "/" + text, parent_->hooks_);
}

std::vector<std::shared_ptr<SiteFolder>> SiteFolders::Folders() const {
    std::vector<std::shared_ptr<SiteFolder>> folders;
    std::vector<std::string> names;
    rt::Step([&] { names = rt::Files().ListFolders(parent_->LocalPath()); });
    for (const std::string& name : names) {
        folders.push_back(FolderNamed(name));
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    return folders;
}

// ---- SiteWeb

SiteWeb::SiteWeb() : hooks_(std::make_shared<SiteWebHooks>()) {}

SiteWeb::SiteWeb(const fs::path& folder) : SiteWeb() {
    if (!IsFolder(folder)) {
        throw rt::Error(rt::kErrPathNotFound, "no web folder " + folder.string());
    }
    location_ = CleanPath(folder).string();
}

std::shared_ptr<SiteFolder> SiteWeb::TopFolder() const {
    if (location_.empty()) {
        throw rt::Error(rt::kErrObjectRequired, "no web is open");
    }
    return std::make_shared<SiteFolder>(fs::path(location_), FileUrl(location_), hooks_);
}

std::shared_ptr<SiteFolder> SiteWeb::FolderAt(const fs::path& folder) const {
    if (location_.empty()) {
        throw rt::Error(rt::kErrObjectRequired, "no web is open");
    }
    if (!IsFolder(folder)) {
        throw rt::Error(rt::kErrPathNotFound, "no folder " + folder.string());
    }
    const fs::path clean = CleanPath(folder);
    return std::make_shared<SiteFolder>(clean, UrlOf(clean), hooks_);
}

bool SiteWeb::Contains(const fs::path& file) const {
    return !location_.empty() && !Inside(location_, file).empty();
}

std::string SiteWeb::UrlOf(const fs::path& file) const {
    if (!Contains(file)) {
        return FileUrl(CleanPath(file));
    }
    std::string url = FileUrl(location_);
    for (const fs::path& part : Inside(location_, file)) {
        url += "/" + part.string();
    }
    return url;
}

}  // namespace tabrix::host
