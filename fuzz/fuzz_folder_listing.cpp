// File names read from a folder listing and imported into a page's folder, as the favourite
// dialogs and Table Effects copy a favourite's pictures: the names are any bytes a file name may
// hold (the input's names, separated by zero bytes, each file holding its own name; at most 64),
// listed by `VisibleFiles` and by a file list box, then each imported through the editor into the
// folder of the open page's file (`GetPageFolder`).
//
// Every file is listed, once, whatever its name, but a scratch file of the file seam ("~tbx",
// eight lower-case letters or digits, ".tmp": a write in progress, or one a kill cut short), and
// nothing else; each import copies that very file under its own name, never replaces a file of
// that name already there, writes nowhere else and leaves no scratch file behind.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "addin/shared/AModule.h"
#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/win/file_list_box.h"
#include "platform/win/form.h"
#include "tables/stores/store_files.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ListOwner : public tabrix::win::Form {
  public:
    ListOwner() : Form("FuzzList") {}
    tabrix::win::FileListBox File1{*this, "File1"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Editor& editor = fuzzing::TheEditor();
    const fs::path source = fuzzing::Scratch().Path() / "listing";
    const fs::path drop = editor.Web() / "drop";
    fs::remove_all(source);
    fs::remove_all(drop);
    fs::create_directories(source);
    fs::create_directories(drop);
    fuzzing::PutFile(drop / "page.htm", "<P>drop</P>");
    fuzzing::PutFile(drop / "logo.gif", "kept");

    // The files: every name a folder can hold; `made`: those a listing takes.
    static const std::regex kScratchName("~tbx[a-z0-9]{8}\\.tmp");
    std::set<std::string> made;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size() && made.size() < 64) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        const std::string name(input.substr(start, end - start));
        start = end + 1;
        if (!tabrix::tables::IsPlainFileName(name) || name.size() > 255 || made.count(name) != 0) {
            continue;
        }
        fuzzing::PutFile(source / name, "picture " + name);
        if (!std::regex_match(name, kScratchName)) {
            made.insert(name);
        }
    }
    // One is always there: never listed, nor so imported.
    fuzzing::PutFile(source / "~tbxhalfdone.tmp", "torn");

    std::vector<std::string> listed;
    for (const fs::path& file : tabrix::tables::VisibleFiles(tabrix::rt::Files(), source)) {
        if (file.parent_path() != source) {
            fuzzing::Finding("a listed file lies outside the listed folder");
        }
        listed.push_back(file.filename().string());
    }
    if (std::set<std::string>(listed.begin(), listed.end()) != made ||
        listed.size() != made.size()) {
        fuzzing::Finding("a file left out, listed twice, or one that is not there");
    }
    ListOwner owner;
    owner.Load();
    owner.File1.SetPath(source.string());
    std::set<std::string> boxed;
    for (std::int32_t i = 0; i < owner.File1.ListCount(); ++i) {
        boxed.insert(owner.File1.List(i));
    }
    owner.Unload();
    if (boxed != made) {
        fuzzing::Finding("the file list box lists other files than the folder holds");
    }

    // Imported into the folder of the page's own file.
    editor.OpenPage(0);
    editor.App().OpenPage(drop / "page.htm");
    const auto folder = AModule::GetPageFolder();
    if (folder == nullptr || folder->LocalPath() != drop) {
        fuzzing::Finding("the page folder is not the folder of the page's own file");
    }
    const std::set<std::string> webBefore = NamesIn(editor.Web());
    for (const std::string& name : listed) {
        try {
            folder->FolderFiles()->ImportFile((source / name).string());
        } catch (const tabrix::rt::Error&) {
            fuzzing::Finding("a plain file of the listing that the editor could not take");
        }
    }
    std::set<std::string> expected = made;
    expected.insert("page.htm");
    expected.insert("logo.gif");
    if (NamesIn(drop) != expected || NamesIn(editor.Web()) != webBefore ||
        Contents(drop / "logo.gif") != "kept" || Contents(drop / "page.htm") != "<P>drop</P>") {
        fuzzing::Finding("a file missing, replaced or left over, or one written elsewhere");
    }
    for (const std::string& name : made) {
        if (name != "logo.gif" && name != "page.htm" &&
            Contents(drop / name) != "picture " + name) {
            fuzzing::Finding("an imported file is not a copy of its source");
        }
    }
    editor.App().ClosePage();
    return 0;
}
