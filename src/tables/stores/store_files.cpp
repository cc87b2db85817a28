#include "tables/stores/store_files.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>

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
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = "~tbx";
        for (int i = 0; i < 8; ++i) {
            name += kDigits[random() % (sizeof kDigits - 1)];
        }
        name += ending;
        const std::filesystem::path folder = parent / name;
        if (fs.Look(folder).Kind == rt::FileKind::Missing) {
            fs.CreateFolder(folder);
            return folder;
        }
    }
    throw rt::Error(rt::kErrFileExists,
                    rt::FileErrorText(rt::kErrFileExists) + ": " + parent.string());
}

void MakeMissingFolder(rt::FileSystem& fs, const std::filesystem::path& folder) {
    if (fs.Look(folder).Kind == rt::FileKind::Missing) {
        fs.CreateFolder(folder);
    }
}

bool WriteNewFile(rt::FileSystem& fs, const std::filesystem::path& file, std::string_view bytes) {
    if (fs.Look(file).Kind != rt::FileKind::Missing) {
        return false;
    }
    const std::filesystem::path scratch = fs.WriteScratch(file.parent_path(), bytes, 0644, false);
    try {
        fs.MoveNew(scratch, file);
    } catch (const rt::Error& error) {
        rt::Step([&] { fs.RemoveFile(scratch); });
        if (error.number() == rt::kErrFileExists) {
            return false;
        }
        throw;
    }
    return true;
}

std::string ReadStoreFile(rt::FileSystem& fs, const std::filesystem::path& file) {
    return rt::ReadIfExists(fs, file).value_or(std::string());
}

bool IsPlainFileName(std::string_view name) {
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
    Replace(to, rt::ReadFile(fs_, from));
}

void StoreChanges::MakeFolder(const std::filesystem::path& folder) {
    if (fs_.Look(folder).Kind == rt::FileKind::Folder) {
        return;
    }
    fs_.CreateFolder(folder);
    changes_.push_back(Change{folder, std::nullopt, true});
}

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
