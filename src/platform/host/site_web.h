// Webs on disk: a web is a folder, its folders and files are the real ones.
//
// WebLocation is the web's folder path (absolute, without a trailing separator); the top
// folder's FolderUrl is "file://" followed by that path as it stands: no percent-encoding, so a
// blank in a folder name stays a blank, as the add-in's file procedures expect. A sub-folder's
// URL is its parent's URL, "/", its name; a file's URL is its folder's URL, "/", its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/object.h"

namespace tabrix::host {

class SiteFolder;
class SiteFolders;
class SiteFiles;

// Hooks shared by every folder of one web.
struct SiteWebHooks {
    // Asked before each import; returning true makes that import fail (a file the editor
    // refuses to import).
    std::function<bool(const std::filesystem::path& source, const SiteFolder& folder)> refuseImport;
    // Told after each file copied in.
    std::function<void(const std::filesystem::path& source, const SiteFolder& folder)> imported;
};

class SiteFile : public Object {
  public:
    SiteFile(std::filesystem::path path, std::string url);

    // The file name.
    std::string Name() const;
    // "file://" and the path; for a page not yet saved, the page's "unsaved" address.
    const std::string& URL() const { return url_; }
    // The file on disk (empty for a page not yet saved).
    const std::filesystem::path& LocalPath() const { return path_; }

  private:
    std::filesystem::path path_;
    std::string url_;
};

class SiteFiles : public Object {
  public:
    explicit SiteFiles(std::shared_ptr<const SiteFolder> folder);

    // A file found by its name (files directly in the folder only), by a path relative to the
    // folder ("images/a.gif"), or by its URL ("file://" and the path from the root, inside this
    // folder). The text is taken as it stands first; when that finds nothing, its "%XX" escapes
    // are decoded and it is taken again ("my%20pic.gif" finds "my pic.gif"; an escape of "/" or
    // NUL finds nothing). Anything else fails with rt::Error kErrSubscript.
    std::shared_ptr<SiteFile> FileNamed(std::string_view nameOrUrl) const;
    std::shared_ptr<SiteFile> Item(std::string_view nameOrUrl) const {
        return FileNamed(nameOrUrl);
    }

    // The files directly in the folder, by name.
    std::vector<std::shared_ptr<SiteFile>> Files() const;
    std::int32_t Count() const { return static_cast<std::int32_t>(Files().size()); }

    // Copies a local file into the folder under its own name. A file of that name already in
    // the folder is never replaced (the import then does nothing). Fails with rt::Error when
    // the source is missing or not a file, or when the web's hook refuses the import.
    void ImportFile(std::string_view localPath, std::int32_t flags = 0);

  private:
    // The file the text names as it stands; none when it names no file of the folder.
    std::shared_ptr<SiteFile> Find(std::string_view nameOrUrl) const;

    std::shared_ptr<const SiteFolder> folder_;
};

class SiteFolder : public Object, public std::enable_shared_from_this<SiteFolder> {
  public:
    SiteFolder(std::filesystem::path path, std::string url,
               std::shared_ptr<const SiteWebHooks> hooks);

    std::string Name() const;
    const std::string& FolderUrl() const { return url_; }
    const std::filesystem::path& LocalPath() const { return path_; }

    std::shared_ptr<SiteFiles> FolderFiles() const;
    std::shared_ptr<SiteFolders> SubFolders() const;

    const SiteWebHooks& Hooks() const { return *hooks_; }

  private:
    friend class SiteFolders;
    std::filesystem::path path_;
    std::string url_;
    std::shared_ptr<const SiteWebHooks> hooks_;
};

class SiteFolders : public Object {
  public:
    explicit SiteFolders(std::shared_ptr<const SiteFolder> parent);

    // The sub-folder of that name; a miss fails with rt::Error kErrSubscript.
    std::shared_ptr<SiteFolder> FolderNamed(std::string_view name) const;
    std::vector<std::shared_ptr<SiteFolder>> Folders() const;
    std::int32_t Count() const { return static_cast<std::int32_t>(Folders().size()); }

  private:
    std::shared_ptr<const SiteFolder> parent_;
};

class SiteWeb : public Object {
  public:
    // No web: WebLocation is "" and TopFolder fails.
    SiteWeb();
    // The web in this folder; fails with rt::Error kErrPathNotFound when it is no folder.
    explicit SiteWeb(const std::filesystem::path& folder);

    const std::string& WebLocation() const { return location_; }
    // The web's root folder; fails with rt::Error kErrObjectRequired when no web is open.
    std::shared_ptr<SiteFolder> TopFolder() const;
    // Any folder on disk as a folder of this web's editor (imports into it go through the web's
    // hooks): inside the web its URL is the one the web gives it, elsewhere "file://" and its
    // path. Fails with rt::Error kErrObjectRequired when no web is open, kErrPathNotFound when
    // the path is no folder.
    std::shared_ptr<SiteFolder> FolderAt(const std::filesystem::path& folder) const;

    // The address of a file of the web: the top folder's URL, "/", its path inside the web.
    // A file outside the web has "file://" and its own path.
    std::string UrlOf(const std::filesystem::path& file) const;
    // True when the path lies inside the web's folder.
    bool Contains(const std::filesystem::path& file) const;

    SiteWebHooks& Hooks() { return *hooks_; }

  private:
    std::string location_;
    std::shared_ptr<SiteWebHooks> hooks_;
};

// "file://" followed by the path as it stands.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace tabrix::host
