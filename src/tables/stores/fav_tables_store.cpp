#include "tables/stores/fav_tables_store.h"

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
    tabrix::rt::Step([&] {
        if (fs_.Look(IndexFile()).Kind != tabrix::rt::FileKind::Missing) {
            return;
        }
        tabrix::rt::ReplaceFile(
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

StoreResult FavTablesStore::Save(std::string_view name, std::string_view description,
                                 std::string_view tableHtml,
                                 const std::vector<FavouritePicture>& pictures) {
    if (!IsValidName(name)) {
        return StoreResult::Failed(
            tabrix::rt::Error(tabrix::rt::kErrBadFileName, "invalid favourite name"));
    }
    StoreChanges changes(fs_);
    try {
        // The index with the line added; it is written last, once the table file is in place.
        std::string index = ReadIndex();
        // A last line without its end would swallow the new one.
        if (!index.empty() && index.back() != '\r' &&
            !(index.size() >= 2 && index.compare(index.size() - 2, 2, "\r\n") == 0)) {
            index += "\r\n";
        }
        index += FormatIndexLine(name, description);

        const auto images = *ImageFolder(name);
        // Only the favourite's own folder is made; TabImages itself is the installation's. A
        // picture that cannot be copied is no failure of the save.
        if (tabrix::rt::Step([&] { changes.MakeFolder(images); })) {
            for (const auto& picture : pictures) {
                if (IsPlainFileName(picture.Name)) {
                    tabrix::rt::Step([&] { changes.Copy(picture.Source, images / picture.Name); });
                }
            }
        }
        changes.Replace(*TableFile(name), EncodeFavouriteTableFile(tableHtml));
        tabrix::rt::ReplaceFile(fs_, IndexFile(), index);
    } catch (const tabrix::rt::Error& error) {
        changes.Undo();
        return StoreResult::Failed(error);
    }
    return StoreResult();
}

StoreResult FavTablesStore::Delete(std::int32_t position) {
    std::string bytes;
    try {
        bytes = ReadIndex();
    } catch (const tabrix::rt::Error& error) {
        return StoreResult::Failed(error);
    }
    const auto lines = ReadIndexLines(bytes);
    const auto entries = Listed(lines);
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size()) {
        // The favourite is no longer listed (its table file went meanwhile).
        return StoreResult::Failed(tabrix::rt::Error(tabrix::rt::kErrFileNotFound, "not listed"));
    }
    const auto& removed = entries[static_cast<std::size_t>(position)];

    std::string kept;
    kept.reserve(bytes.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<std::int32_t>(i) != removed.LineIndex) {
            // Lines were read from Windows-1252, so they go back byte for byte.
            kept += tabrix::rt::Utf8ToCp1252Lossy(lines[i].Text);
            kept += "\r\n";
        }
    }
    try {
        tabrix::rt::ReplaceFile(fs_, IndexFile(), kept);
    } catch (const tabrix::rt::Error& error) {
        return StoreResult::Failed(error);
    }

    // The line is gone; only now may the favourite's files go.
    if (const auto table = TableFile(removed.Name)) {
        tabrix::rt::Step([&] { fs_.RemoveFile(*table); });
    }
    if (const auto images = ImageFolder(removed.Name)) {
        tabrix::rt::Step([&] {
            if (fs_.Look(*images).Kind == tabrix::rt::FileKind::Folder) {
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
    tabrix::rt::Step([&] { html = DecodeFavouriteTableFile(tabrix::rt::ReadFile(fs_, *table)); });
    return html;
}

std::vector<std::filesystem::path> FavTablesStore::ImageFiles(std::string_view name) const {
    const auto images = ImageFolder(name);
    return images ? VisibleFiles(fs_, *images) : std::vector<std::filesystem::path>();
}

}  // namespace tabrix::tables
