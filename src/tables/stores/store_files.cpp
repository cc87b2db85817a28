/*
 * Carries out the file steps the stores share. It takes a store's lock with a reason fit to show
 * the author, and makes and clears scratch folders of unique names. It reads store files up to a
 * size limit and turns a caught exception into a StoreResult. It also holds the name, listing,
 * folder-removal and StoreChanges helpers a change uses.
 */
#include "tables/stores/store_files.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "platform/rt/error.h"

namespace tabrix::tables {

namespace rt = tabrix::rt;

std::unique_ptr<rt::FileLock> TakeStoreLock(rt::FileSystem& fs,
                                            const std::filesystem::path& lockFile) {
    try {
        return rt::LockStore(fs, lockFile);
    } catch (const rt::Error& error) {
        // The author is told why, not where: the lock file is no file of theirs.
        std::string reason = error.what();
        // For example, "Permission denied: <lockFile>" keeps only "Permission denied". Text that
        // does not end in exactly this suffix, or is no longer than it, is kept whole.
        const std::string where = ": " + lockFile.string();
        if (reason.size() > where.size() &&
            reason.compare(reason.size() - where.size(), where.size(), where) == 0) {
            reason.resize(reason.size() - where.size());
        }
        throw StoreLockRefused(error, reason);
    }
}

std::filesystem::path MakeScratchFolder(rt::FileSystem& fs, const std::filesystem::path& parent,
                                        std::string_view ending) {
    // Up to sixteen fresh names are tried, and any name already taken is skipped. When all sixteen
    // are taken, kErrFileExists names the parent. A failure of CreateFolder is thrown from the
    // file system.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path folder = parent / rt::ScratchName(ending);
        if (fs.Look(folder).Kind == rt::FileKind::Missing) {
            fs.CreateFolder(folder);
            return folder;
        }
    }
    throw rt::Error(rt::kErrFileExists,
                    rt::FileErrorText(rt::kErrFileExists) + ": " + parent.string());
}

bool IsScratchFolderName(std::string_view name, std::string_view ending) {
    // The scratch-name test of rt knows names that end in ".tmp", so `ending` is swapped for
    // ".tmp" before the test: "X.new" with ".new" is tested as "X.tmp".
    return name.ends_with(ending) &&
           rt::IsScratchName(std::string(name.substr(0, name.size() - ending.size())) + ".tmp");
}

void RemoveStaleScratchFolders(rt::FileSystem& fs, const std::filesystem::path& parent,
                               std::initializer_list<std::string_view> endings) {
    std::vector<std::string> names;
    // A parent that cannot be listed is passed over.
    if (!rt::Step([&] { names = fs.ListFolders(parent); })) {
        return;
    }
    for (const auto& name : names) {
        const bool scratch = std::any_of(endings.begin(), endings.end(), [&](std::string_view e) {
            return IsScratchFolderName(name, e);
        });
        if (!scratch) {
            continue;
        }
        rt::Step([&] {
            const rt::FileInfo info = fs.Look(parent / name);
            // The name is looked at again, so a file that only has a scratch name, or a young
            // folder, is left in place.
            if (info.Kind == rt::FileKind::Folder && rt::IsStale(info, rt::StaleScratchAge())) {
                RemoveFolderWithFiles(fs, parent / name);
            }
        });
    }
}

void MakeMissingFolder(rt::FileSystem& fs, const std::filesystem::path& folder) {
    if (fs.Look(folder).Kind == rt::FileKind::Missing) {
        fs.CreateFolder(folder);
    }
}

std::string ReadWholeStoreFile(rt::FileSystem& fs, const std::filesystem::path& file,
                               std::size_t limit) {
    // At most limit + 1 bytes are read, so an oversized file is found without reading it whole.
    // With the 32 MiB limit, a 40 MiB file yields 32 MiB + 1 bytes and is refused.
    std::string bytes = fs.Read(file, limit + 1);
    if (bytes.size() > limit) {
        throw rt::Error(rt::kErrPathFileAccess, rt::FileErrorText(rt::kErrPathFileAccess) +
                                                    " (over " + std::to_string(limit) +
                                                    " bytes): " + file.string());
    }
    return bytes;
}

std::string ReadStoreFile(rt::FileSystem& fs, const std::filesystem::path& file,
                          std::size_t limit) {
    try {
        return ReadWholeStoreFile(fs, file, limit);
    } catch (const rt::Error& e) {
        // Only a missing file or a missing folder counts as absent; any other error is thrown on.
        if (e.number() == rt::kErrFileNotFound || e.number() == rt::kErrPathNotFound) {
            return std::string();
        }
        throw;
    }
}

StoreResult CaughtStoreFailure() {
    try {
        // The bare throw rethrows the exception being handled, so this must be called from inside
        // a handler; outside one it ends the program.
        throw;
    } catch (const rt::Error& error) {
        return StoreResult::Failed(error);
    } catch (const std::bad_alloc&) {
        return StoreResult::Failed(rt::OutOfMemory());
    }
}

bool IsPlainFileName(std::string_view name) {
    // Same rule as the header states: the name must not be empty, ".", "..", or contain "/" or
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

// Returns false when the listing fails or the folder remains. Single-file failures only show up as
// a folder that could not be removed.
bool RemoveFolderWithFiles(rt::FileSystem& fs, const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!rt::Step([&] { names = fs.ListFiles(folder); })) {
        return false;
    }
    for (const auto& name : names) {
        rt::Step([&] { fs.RemoveFile(folder / name); });
    }
    return rt::Step([&] { fs.RemoveFolder(folder); });
}

void StoreChanges::Replace(const std::filesystem::path& file, std::string_view bytes) {
    Change change{file, rt::ReadIfExists(fs_, file)};
    rt::ReplaceFile(fs_, file, bytes);
    changes_.push_back(std::move(change));
}

void StoreChanges::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The source is read whole before anything is written, so an unreadable source throws with no
    // change made. The copy is then undone like any other Replace.
    Replace(to, rt::ReadFile(fs_, from));
}

void StoreChanges::MakeFolder(const std::filesystem::path& folder) {
    if (fs_.Look(folder).Kind == rt::FileKind::Folder) {
        return;
    }
    fs_.CreateFolder(folder);
    changes_.push_back(Change{folder, std::nullopt, true});
}

// Each undo step runs in rt::Step, so one failure does not stop the rest. The list is cleared
// afterwards, so a second Undo does nothing.
void StoreChanges::Undo() {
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
