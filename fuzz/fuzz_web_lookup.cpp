// The web's files looked up by name or URL as the add-in looks up pictures: `FileNamed` in a
// folder of the web (a name, a relative path, a "file:" URL, "%XX" in any of them), the local
// path of a URL (`UrlToLocalPath`), the folder that receives a page's pictures (`GetPageFolder`)
// and the URL a page's picture source resolves to against the page's location. The input is a byte
// choosing the open page, a byte choosing the folder, then the name or URL ("@WEB": the web's
// folder).
//
// A file found is a file of that folder (the folder or one below it), on disk, with the address
// of its place; a name that finds none fails with "subscript out of range" and nothing else. A
// local path is what the URL holds without its "file://". The page folder is the folder of the
// page's own file, or the web's top folder for a page never saved.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "addin/shared/AModule.h"
#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "platform/host/site_web.h"
#include "platform/page/url.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "tables/dialogs/picked_picture.h"
#include "tables/page/favourite_table_content.h"

namespace {

namespace fs = std::filesystem;
namespace host = tabrix::host;

bool Inside(const fs::path& file, const fs::path& folder) {
    const std::string f = file.lexically_normal().string();
    const std::string d = folder.lexically_normal().string();
    return f.size() > d.size() + 1 && f.compare(0, d.size(), d) == 0 && f[d.size()] == '/';
}

void CheckLookup(const host::SiteFolder& folder, const std::string& text) {
    std::shared_ptr<host::SiteFile> file;
    try {
        file = folder.FolderFiles()->FileNamed(text);
    } catch (const tabrix::rt::Error& e) {
        if (e.number() != tabrix::rt::kErrSubscript) {
            fuzzing::Finding("a lookup failed with another error than subscript out of range");
        }
        return;
    }
    const fs::path& path = file->LocalPath();
    if (!Inside(path, folder.LocalPath()) || !fs::is_regular_file(fs::symlink_status(path))) {
        fuzzing::Finding("a file outside the folder, or none at all");
    }
    const std::string relative = path.lexically_relative(folder.LocalPath()).generic_string();
    if (file->URL() != folder.FolderUrl() + "/" + relative ||
        file->Name() != path.filename().string()) {
        fuzzing::Finding("the file found has the wrong address or name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    fuzzing::Editor& editor = fuzzing::TheEditor();
    const fs::path page = editor.OpenPage(data[0]);
    const std::string text =
        editor.Expand(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    const auto top = editor.App().OpenWeb()->TopFolder();
    static const char* const kFolders[] = {"", "sub", "a b", "images", "100%"};
    const std::string name = kFolders[data[1] % std::size(kFolders)];
    const auto folder = name.empty() ? top : top->SubFolders()->FolderNamed(name);
    CheckLookup(*folder, text);

    const std::string local = AModule::UrlToLocalPath(text);
    const bool isFileUrl = text.size() > 8 && tabrix::rt::StartsWithNoCase(text, "file:///");
    if (local != (isFileUrl ? text.substr(7) : text)) {
        fuzzing::Finding("the local path of a URL is not the URL without file://");
    }

    const auto pageFolder = AModule::GetPageFolder();
    if (pageFolder == nullptr ||
        pageFolder->LocalPath() != (page.empty() ? top->LocalPath() : page.parent_path())) {
        fuzzing::Finding("the page folder is not the folder of the page's own file");
    }

    // The base a page's pictures resolve against, and the background image text of a picked
    // source, looked up in the web as Insert Table does.
    const std::string base = tabrix::tables::PictureBase(*editor.App().PageDocument(), *top);
    if (const auto url = tabrix::page::ResolveUrl(base, text); url && url->scheme == "file") {
        CheckLookup(*top, url->href());
    }
    const std::string image =
        tabrix::tables::BackgroundImageText(text, editor.App().OpenWeb()->WebLocation());
    CheckLookup(*top, image);
    return 0;
}
