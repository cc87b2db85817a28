/*
 * Helpers the stores use over an rt::FileSystem. They read a file that may be missing, check that
 * a name stays inside its folder, list and remove an image folder's files, and keep StoreChanges.
 * StoreChanges records each file written or folder made, so Undo can put them back in reverse
 * order.
 */
#include "tables/stores/file_system.h"

#include "platform/rt/error.h"

namespace tabrix::tables {

namespace rt = tabrix::rt;

// When ReadIfExists gives nothing, the result is the empty string, so a missing file reads the
// same as an empty one.
std::string ReadStoreFile(rt::FileSystem& fs, const std::filesystem::path& file) {
    return rt::ReadIfExists(fs, file).value_or(std::string());
}

bool IsPlainFileName(std::string_view name) {
    // The set is a two-character view of "/" and NUL; a bare "/\0" literal would be cut off at its
    // NUL.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::filesystem::path> VisibleFiles(rt::FileSystem& fs,
                                                const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    rt::Step([&] {
        if (fs.Look(folder).Kind != rt::FileKind::Folder) {
            return;
        }
        for (const auto& name : rt::ListFinishedFiles(fs, folder)) {
            files.push_back(folder / name);
        }
    });
    return files;
}

bool RemoveFolderWithFiles(rt::FileSystem& fs, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // If the listing fails, nothing is touched. A file that cannot be removed is passed over; the
    // folder then stays and the result is false.
    if (!rt::Step([&] { names = fs.ListFiles(folder); })) {
        return false;
    }
    for (const auto& name : names) {
        rt::Step([&] { fs.RemoveFile(folder / name); });
    }
    return rt::Step([&] { fs.RemoveFolder(folder); });
}

void StoreChanges::Replace(const std::filesystem::path& file, std::string_view bytes) {
    // The old bytes are read before the write so Undo can restore them. The change is recorded
    // only once ReplaceFile succeeds, so a failed write is never undone.
    Change change{file, rt::ReadIfExists(fs_, file)};
    rt::ReplaceFile(fs_, file, bytes);
    changes_.push_back(std::move(change));
}

void StoreChanges::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    Replace(to, rt::ReadFile(fs_, from));
}

void StoreChanges::MakeFolder(const std::filesystem::path& folder) {
    // A folder that already exists is not recorded, so Undo never removes a folder this object did
    // not make.
    if (fs_.Look(folder).Kind == rt::FileKind::Folder) {
        return;
    }
    fs_.CreateFolder(folder);
    changes_.push_back(Change{folder, std::nullopt, true});
}

void StoreChanges::Undo() {
    // Going last to first, the files written into a new folder are undone before that folder is
    // removed.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        rt::Step([&] {
            if (change->Folder) {
                fs_.RemoveFolder(change->Path);
            } else if (change->Before) {
                rt::ReplaceFile(fs_, change->Path, *change->Before);
            } else {
                fs_.RemoveFile(change->Path);
            }
        });
    }
    changes_.clear();
}

}  // namespace tabrix::tables
