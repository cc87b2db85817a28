#include "tables/stores/fav_tables_store.h"

#include <chrono>

#include "addin/shared/AModule.h"
#include "addin/shared/modText.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "tables/stores/favourite_table_file.h"

namespace tabrix::tables {
namespace {

// The description as one line: each line break (CR LF, a lone CR or a lone LF) becomes a blank,
// so a description can never end its index line early or forge another one.
std::string OnOneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return line;
}

std::string TableFileName(std::string_view name) {
    std::string file(name);
    file += kTableFileExtension;
    return file;
}

}  // namespace

std::vector<FavouriteIndexLine> ReadIndexLines(std::string_view bytes) {
    std::vector<FavouriteIndexLine> lines;
    const auto add = [&](std::string_view raw) {
        FavouriteIndexLine line;
        line.Text = tabrix::rt::Cp1252ToUtf8(raw);
        line.Name = modText::GetBetween(line.Text, "[", "]");
        line.Description = modText::GetBetween(line.Text, "(", ")");
        lines.push_back(std::move(line));
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            continue;
        }
        add(bytes.substr(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < bytes.size()) {
        add(bytes.substr(start));
    }
    return lines;
}

std::string FormatIndexLine(std::string_view name, std::string_view description) {
    std::string line = "[";
    line += name;
    line += "](";
    line += OnOneLine(description);
    line += ")";
    std::string bytes = tabrix::rt::Utf8ToCp1252Lossy(line);
    bytes += "\r\n";
    return bytes;
}

std::string FavouritePictureNames::NameFor(const std::filesystem::path& source,
                                           std::string_view webName) {
    if (const auto known = bySource_.find(source); known != bySource_.end()) {
        return known->second;
    }
    const std::filesystem::path wanted(IsPlainFileName(webName) ? std::string(webName)
                                                                : std::string("picture"));
    std::string name = wanted.string();
    for (int n = 2; taken_.count(name) != 0; ++n) {
        name = wanted.stem().string() + "_" + std::to_string(n) + wanted.extension().string();
    }
    taken_.insert(name);
    bySource_.emplace(source, name);
    pictures_.push_back(FavouritePicture{source, name});
    return name;
}

FavTablesStore::FavTablesStore(std::filesystem::path addinFolder, tabrix::rt::FileSystem& fs)
    : folder_(std::move(addinFolder)), fs_(fs) {}

bool FavTablesStore::IsValidName(std::string_view name) {
    return AModule::IsAlphaNumeric(name);
}

std::optional<std::filesystem::path> FavTablesStore::TableFile(std::string_view name) const {
    if (!IsValidName(name)) {
        return std::nullopt;
    }
    return folder_ / kTableFavsFolder / TableFileName(name);
}

std::optional<std::filesystem::path> FavTablesStore::ImageFolder(std::string_view name) const {
    if (!IsValidName(name)) {
        return std::nullopt;
    }
    return folder_ / kTabImagesFolder / std::string(name);
}

std::string FavTablesStore::ReadIndex() const {
    return ReadStoreFile(fs_, IndexFile());
}

std::set<std::string> FavTablesStore::TableFileNames() const {
    std::set<std::string> names;
    tabrix::rt::Step([&] {
        const auto files = fs_.ListFiles(folder_ / kTableFavsFolder);
        names.insert(files.begin(), files.end());
    });
    return names;
}

std::vector<FavouriteEntry> FavTablesStore::Listed(
    const std::vector<FavouriteIndexLine>& lines) const {
    // One look at the folder serves every line, and a name that could leave the folder never
    // matches a file in it.
    const auto tableFiles = TableFileNames();
    std::vector<FavouriteEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (!line.Name.empty() && tableFiles.count(TableFileName(line.Name)) != 0) {
            entries.push_back(FavouriteEntry{line.Name, line.Text, static_cast<std::int32_t>(i)});
        }
    }
    return entries;
}

void FavTablesStore::EnsureIndex(IndexCreation creation) {
    // Made only where no index is, so an index another editor wrote meanwhile is never replaced.
    tabrix::rt::Step([&] {
        tabrix::rt::WriteToNewFile(
            fs_, IndexFile(),
            creation == IndexCreation::WithHeader ? kFavIndexHeader : std::string_view());
    });
}

std::vector<FavouriteEntry> FavTablesStore::List() const {
    std::string bytes;
    if (!tabrix::rt::Step([&] { bytes = ReadIndex(); })) {
        return {};
    }
    return Listed(ReadIndexLines(bytes));
}

// A save's change, recorded in the swap file before its first rename, with the bytes of the new
// table file and index: whoever finds the record can finish the change. The bytes lie in the
// record itself rather than in scratch files, which a listing may clear once they are old.
struct FavTablesStore::Swap {
    std::string Name;     // the favourite's name
    std::string Staging;  // the new image folder in TabImages ("~tbx...new")
    std::string Table;    // the new table file's bytes
    std::string Index;    // the new index's bytes

    // The image folder the older one is moved to until the new one is in place.
    std::string Older() const { return Staging.substr(0, Staging.size() - 4) + ".old"; }

    // The name and the folder on a line each, the two byte counts on a line each, the bytes.
    std::string Encode() const {
        return Name + "\n" + Staging + "\n" + std::to_string(Table.size()) + "\n" +
               std::to_string(Index.size()) + "\n" + Table + Index;
    }
    // Nothing for a record that is not one (a damaged or foreign file).
    static std::optional<Swap> Decode(std::string_view bytes) {
        std::string_view parts[4];
        for (auto& part : parts) {
            const auto end = bytes.find('\n');
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            part = bytes.substr(0, end);
            bytes.remove_prefix(end + 1);
        }
        const auto count = [](std::string_view digits) -> std::optional<std::size_t> {
            if (digits.empty() || digits.size() > 12 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                return std::nullopt;
            }
            return static_cast<std::size_t>(std::stoull(std::string(digits)));
        };
        const auto table = count(parts[2]);
        const auto index = count(parts[3]);
        if (!IsValidName(parts[0]) || !IsPlainFileName(parts[1]) || !parts[1].starts_with("~tbx") ||
            !parts[1].ends_with(".new") || !table || !index || *table + *index != bytes.size()) {
            return std::nullopt;
        }
        return Swap{std::string(parts[0]), std::string(parts[1]),
                    std::string(bytes.substr(0, *table)), std::string(bytes.substr(*table))};
    }
};

void FavTablesStore::FinishSwap(const Swap& swap) {
    namespace rt = tabrix::rt;
    const auto images = *ImageFolder(swap.Name);
    const auto staging = folder_ / kTabImagesFolder / swap.Staging;
    const auto exists = [&](const std::filesystem::path& path) {
        return fs_.Look(path).Kind != rt::FileKind::Missing;
    };
    // The folder is moved once: a new folder no longer at its scratch place is in place already.
    if (exists(staging)) {
        if (exists(images)) {
            fs_.Rename(images, folder_ / kTabImagesFolder / swap.Older());
        }
        fs_.Rename(staging, images);
    }
    // Writing the same bytes again is harmless: no other change came between, under the lock.
    // A TableFavs removed meanwhile is made again, so a swap never stays unfinishable.
    MakeMissingFolder(fs_, folder_ / kTableFavsFolder);
    rt::ReplaceFile(fs_, *TableFile(swap.Name), swap.Table);
    rt::ReplaceFile(fs_, IndexFile(), swap.Index);
    ClearSwap(swap);
}

void FavTablesStore::ClearSwap(const Swap& swap) {
    namespace rt = tabrix::rt;
    // The change is whole; the older image folder is litter, and a failure to clear it is no
    // failure of the change. The record goes last, and only once the folder is gone, so that
    // the next change clears what is left (writing the same bytes again on the way).
    const auto older = folder_ / kTabImagesFolder / swap.Older();
    if (rt::Step([&] {
            if (fs_.Look(older).Kind != rt::FileKind::Missing &&
                !RemoveFolderWithFiles(fs_, older)) {
                throw rt::Error(rt::kErrPathFileAccess, "not emptied: " + older.string());
            }
        })) {
        rt::Step([&] { fs_.RemoveFile(folder_ / kFavSwapFile); });
    }
}

void FavTablesStore::Repair() {
    if (const auto record = tabrix::rt::ReadIfExists(fs_, folder_ / kFavSwapFile)) {
        if (const auto swap = Swap::Decode(*record)) {
            FinishSwap(*swap);
        } else {
            // No swap of this store wrote it: it can finish nothing.
            fs_.RemoveFile(folder_ / kFavSwapFile);
        }
    }
    // What killed changes left. Only this store writes TableFavs, and only under its lock, so
    // any scratch file there is dead; the add-in folder is shared with the configurations, and
    // a picture folder is prepared before the lock: those go only once stale.
    tabrix::rt::RemoveScratchFiles(fs_, folder_ / kTableFavsFolder, std::chrono::seconds(0));
    tabrix::rt::RemoveScratchFiles(fs_, folder_, tabrix::rt::StaleScratchAge());
    RemoveStaleScratchFolders(fs_, folder_ / kTabImagesFolder, {".new", ".old"});
}

StoreResult FavTablesStore::Save(std::string_view name, std::string_view description,
                                 std::string_view tableHtml,
                                 const std::vector<FavouritePicture>& pictures) {
    namespace rt = tabrix::rt;
    if (!IsValidName(name)) {
        return StoreResult::Failed(rt::Error(rt::kErrBadFileName, "invalid favourite name"));
    }
    const auto images = *ImageFolder(name);
    const auto table = *TableFile(name);
    Swap swap{std::string(name), {}, EncodeFavouriteTableFile(tableHtml), {}};
    std::optional<std::filesystem::path> staging;
    // Declared before the change so that undoing a failed one is still done under the lock.
    std::unique_ptr<rt::FileLock> lock;
    bool recorded = false;
    bool movedOlder = false;
    bool movedNew = false;
    bool wroteTable = false;
    std::optional<std::string> olderTable;
    try {
        // The folders a favourite needs, made on the first save that needs them.
        MakeMissingFolder(fs_, folder_ / kTableFavsFolder);
        MakeMissingFolder(fs_, folder_ / kTabImagesFolder);
        // The pictures are copied before the lock, into a folder no other save can reach: a
        // slow copy keeps no other editor waiting.
        staging = MakeScratchFolder(fs_, folder_ / kTabImagesFolder, ".new");
        swap.Staging = staging->filename().string();
        // A picture that cannot be copied is no failure of the save.
        for (const auto& picture : pictures) {
            if (IsPlainFileName(picture.Name)) {
                rt::Step([&] { rt::CopyFile(fs_, picture.Source, *staging / picture.Name); });
            }
        }

        lock = TakeStoreLock(fs_, LockFile());
        Repair();
        // The index with the line added, as it stands now that no other editor can change it.
        swap.Index = ReadIndex();
        // A last line without its end would swallow the new one.
        if (!swap.Index.empty() && swap.Index.back() != '\r' && !swap.Index.ends_with("\r\n")) {
            swap.Index += "\r\n";
        }
        swap.Index += FormatIndexLine(name, description);
        olderTable = rt::ReadIfExists(fs_, table);

        rt::ReplaceFile(fs_, folder_ / kFavSwapFile, swap.Encode());
        recorded = true;
        // The steps of FinishSwap, one at a time, so that a failure can be put back.
        if (fs_.Look(images).Kind != rt::FileKind::Missing) {
            fs_.Rename(images, folder_ / kTabImagesFolder / swap.Older());
            movedOlder = true;
        }
        fs_.Rename(*staging, images);
        movedNew = true;
        rt::ReplaceFile(fs_, table, swap.Table);
        wroteTable = true;
        rt::ReplaceFile(fs_, IndexFile(), swap.Index);
    } catch (...) {
        const StoreResult failure = CaughtStoreFailure();
        // Put back what was changed, the last first. While any of it fails the swap record
        // stays, and the next change finishes the swap instead: old or new, never a mix.
        const bool putBack =
            (!wroteTable || rt::Step([&] {
                if (olderTable) {
                    rt::ReplaceFile(fs_, table, *olderTable);
                } else {
                    fs_.RemoveFile(table);
                }
            })) &&
            (!movedNew || rt::Step([&] { fs_.Rename(images, *staging); })) &&
            (!movedOlder ||
             rt::Step([&] { fs_.Rename(folder_ / kTabImagesFolder / swap.Older(), images); })) &&
            (!recorded || rt::Step([&] { fs_.RemoveFile(folder_ / kFavSwapFile); }));
        if (putBack && staging) {
            rt::Step([&] { RemoveFolderWithFiles(fs_, *staging); });
        }
        return failure;
    }
    ClearSwap(swap);
    return StoreResult();
}

StoreResult FavTablesStore::Delete(std::int32_t position, std::string_view line) {
    namespace rt = tabrix::rt;
    std::unique_ptr<rt::FileLock> lock;
    std::string bytes;
    try {
        lock = TakeStoreLock(fs_, LockFile());
        Repair();
        bytes = ReadIndex();
    } catch (const rt::Error& error) {
        return StoreResult::Failed(error);
    } catch (const std::bad_alloc&) {
        return StoreResult::Failed(tabrix::rt::OutOfMemory());
    }
    const auto lines = ReadIndexLines(bytes);
    const auto entries = Listed(lines);
    // The line the dialog listed: at its place while it is still there, else wherever another
    // editor's change moved it; a position alone could name another favourite by now.
    const FavouriteEntry* removed = nullptr;
    if (position >= 0 && static_cast<std::size_t>(position) < entries.size() &&
        entries[static_cast<std::size_t>(position)].Line == line) {
        removed = &entries[static_cast<std::size_t>(position)];
    } else {
        for (const auto& entry : entries) {
            if (entry.Line == line) {
                removed = &entry;
                break;
            }
        }
    }
    if (removed == nullptr) {
        // Deleted meanwhile, or its table file went.
        return StoreResult::Failed(rt::Error(rt::kErrFileNotFound, "not listed"));
    }

    std::string kept;
    kept.reserve(bytes.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<std::int32_t>(i) != removed->LineIndex) {
            // Lines were read from Windows-1252, so they go back byte for byte.
            kept += rt::Utf8ToCp1252Lossy(lines[i].Text);
            kept += "\r\n";
        }
    }
    try {
        rt::ReplaceFile(fs_, IndexFile(), kept);
    } catch (const rt::Error& error) {
        return StoreResult::Failed(error);
    }

    // The line is gone; only now may the favourite's files go.
    if (const auto table = TableFile(removed->Name)) {
        rt::Step([&] { fs_.RemoveFile(*table); });
    }
    if (const auto images = ImageFolder(removed->Name)) {
        rt::Step([&] {
            if (fs_.Look(*images).Kind == rt::FileKind::Folder) {
                RemoveFolderWithFiles(fs_, *images);
            }
        });
    }
    return StoreResult();
}
std::optional<std::string> FavTablesStore::ReadTable(std::string_view name) const {
    const auto table = TableFile(name);
    if (!table) {
        return std::nullopt;
    }
    std::optional<std::string> html;
    tabrix::rt::Step(
        [&] { html = DecodeFavouriteTableFile(ReadWholeStoreFile(fs_, *table, kTableFileLimit)); });
    return html;
}

std::vector<std::filesystem::path> FavTablesStore::ImageFiles(std::string_view name) const {
    const auto images = ImageFolder(name);
    return images ? VisibleFiles(fs_, *images) : std::vector<std::filesystem::path>();
}

}  // namespace tabrix::tables
