#include "tables/stores/fav_config_store.h"

#include <chrono>

#include "addin/shared/AModule.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace tabrix::tables {
namespace {

constexpr std::size_t kMaxNameLength = 50;

std::size_t WholeRecords(const std::string& bytes) {
    return bytes.size() / kFavTableRecordSize;
}

std::string_view RecordBytes(const std::string& bytes, std::size_t index) {
    return std::string_view(bytes).substr(index * kFavTableRecordSize, kFavTableRecordSize);
}

std::size_t CharacterCount(std::string_view text) {
    return tabrix::rt::DecodeUtf8(text).size();
}

}  // namespace

FavConfigStore::FavConfigStore(std::filesystem::path addinFolder, tabrix::rt::FileSystem& fs)
    : folder_(std::move(addinFolder)), fs_(fs) {}

std::optional<std::string> FavConfigStore::ReadBytes() const {
    std::optional<std::string> bytes;
    tabrix::rt::Step([&] { bytes = ReadStoreFile(fs_, File()); });
    return bytes;
}

std::vector<StoredFavConfig> FavConfigStore::Records() const {
    std::vector<StoredFavConfig> records;
    const auto bytes = ReadBytes();
    if (!bytes) {
        return records;
    }
    const std::size_t count = WholeRecords(*bytes);
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = RecordBytes(*bytes, i);
        records.push_back(StoredFavConfig{DecodeFavTableRecord(record),
                                          static_cast<std::int32_t>(i), IsDeletedRecord(record)});
    }
    return records;
}

std::vector<FavConfigEntry> FavConfigStore::List() const {
    std::vector<FavConfigEntry> entries;
    for (auto& stored : Records()) {
        if (!stored.Deleted) {
            entries.push_back(FavConfigEntry{std::move(stored.Record.Name), stored.Index});
        }
    }
    return entries;
}

std::optional<FavTableRecord> FavConfigStore::Load(const FavConfigEntry& entry) const {
    const auto bytes = ReadBytes();
    if (!bytes || entry.Record < 0 ||
        static_cast<std::size_t>(entry.Record) >= WholeRecords(*bytes)) {
        return std::nullopt;
    }
    return DecodeFavTableRecord(RecordBytes(*bytes, static_cast<std::size_t>(entry.Record)));
}

NewNameCheck FavConfigStore::CheckNewName(std::string_view name,
                                          const std::vector<FavConfigEntry>& listed) {
    if (name.empty()) {
        return NewNameCheck::NoName;
    }
    // The list shows names trimmed and the record keeps 50 characters, so a name that would
    // be shown otherwise than typed could not be told from another, nor find its folder.
    if (!AModule::IsAlphaNumeric(name) || tabrix::rt::Trim(name) != name ||
        CharacterCount(name) > kMaxNameLength) {
        return NewNameCheck::Invalid;
    }
    for (const auto& entry : listed) {
        if (entry.Name == name) {
            return NewNameCheck::Duplicate;
        }
    }
    return NewNameCheck::Accepted;
}

std::optional<std::filesystem::path> FavConfigStore::ImageFolder(std::string_view name) const {
    const std::string trimmed = tabrix::rt::Trim(name);
    if (!AModule::IsAlphaNumeric(trimmed)) {
        return std::nullopt;
    }
    return folder_ / kFavImagesFolder / trimmed;
}

std::vector<std::filesystem::path> FavConfigStore::ImageFiles(std::string_view name) const {
    const auto folder = ImageFolder(name);
    return folder ? VisibleFiles(fs_, *folder) : std::vector<std::filesystem::path>();
}

StoreResult FavConfigStore::Save(FavTableRecord record, std::string_view imageText,
                                 const FindWebImage& find) {
    // The web is asked before the lock is taken: no other editor waits on a call into the host.
    record.BgImage.reset();
    std::optional<WebImage> image;
    if (CharacterCount(imageText) < 2) {
        record.BgImage = std::string();
    } else if (!tabrix::rt::StartsWithNoCase(imageText, "HTTP")) {
        tabrix::rt::Step([&] {
            if (find) {
                image = find(imageText);
            }
        });
        // The record holds the name in its code page: a name it cannot hold would come back as
        // another ("??.gif"), naming no file, or the file of another configuration.
        if (image && !tabrix::rt::Utf8ToCp1252Exact(image->Name)) {
            return StoreResult::Failed(tabrix::rt::FileErrorText(tabrix::rt::kErrBadFileName) +
                                       " \"" + image->Name + "\"");
        }
        if (image) {
            // The record keeps 50 bytes of the name; the copy takes the same name, so that the
            // loaded configuration names a file its folder holds.
            record.BgImage = AsStoredText(image->Name, kImageWidth);
        }
    }

    StoreChanges changes(fs_);
    // Declared before the change so that undoing a failed one is still done under the lock.
    std::unique_ptr<tabrix::rt::FileLock> lock;
    try {
        // FavImages is made on the first save that needs it, so the image is kept.
        MakeMissingFolder(fs_, folder_ / kFavImagesFolder);
        lock = TakeStoreLock(fs_, LockFile());
        // The records as they stand now that no other editor can change them.
        const std::string bytes = ReadStoreFile(fs_, File());
        // Scratch files only this store writes, under this lock, are what killed saves left; the
        // add-in folder is shared with the favourite tables, so there only stale ones go.
        tabrix::rt::RemoveScratchFiles(fs_, folder_, tabrix::rt::StaleScratchAge());
        const auto folder = ImageFolder(record.Name);
        const bool haveFolder = folder && tabrix::rt::Step([&] { changes.MakeFolder(*folder); });
        if (haveFolder) {
            tabrix::rt::RemoveScratchFiles(fs_, *folder, std::chrono::seconds(0));
        }
        if (image && haveFolder && IsPlainFileName(*record.BgImage)) {
            tabrix::rt::Step([&] { changes.Copy(image->LocalPath, *folder / *record.BgImage); });
        }
        std::string content = bytes.substr(0, WholeRecords(bytes) * kFavTableRecordSize);
        content += EncodeFavTableRecord(record);
        tabrix::rt::ReplaceFile(fs_, File(), content);
    } catch (const tabrix::rt::Error& error) {
        changes.Undo();
        return StoreResult::Failed(error);
    } catch (const std::bad_alloc&) {
        changes.Undo();
        return StoreResult::Failed(tabrix::rt::OutOfMemory());
    }
    return StoreResult();
}

StoreResult FavConfigStore::Delete(std::string_view name) {
    std::unique_ptr<tabrix::rt::FileLock> lock;
    std::string bytes;
    try {
        lock = TakeStoreLock(fs_, LockFile());
        bytes = ReadStoreFile(fs_, File());
    } catch (const tabrix::rt::Error& error) {
        return StoreResult::Failed(error);
    } catch (const std::bad_alloc&) {
        return StoreResult::Failed(tabrix::rt::OutOfMemory());
    }
    const std::string wanted(name);
    std::string kept;
    const std::size_t count = WholeRecords(bytes);
    kept.reserve(count * kFavTableRecordSize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = RecordBytes(bytes, i);
        if (DecodeFavTableRecord(record).Name != wanted) {
            kept.append(record);
        }
    }
    if (kept != bytes) {
        try {
            tabrix::rt::ReplaceFile(fs_, File(), kept);
        } catch (const tabrix::rt::Error& error) {
            return StoreResult::Failed(error);
        }
    }
    // The records are gone; only now may the pictures go.
    if (const auto folder = ImageFolder(name)) {
        tabrix::rt::Step([&] {
            if (fs_.Look(*folder).Kind == tabrix::rt::FileKind::Folder) {
                RemoveFolderWithFiles(fs_, *folder);
            }
        });
    }
    return StoreResult();
}

}  // namespace tabrix::tables
