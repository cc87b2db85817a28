// "tablefav.dat" as the favourite configurations dialogs read it: the file's whole records,
// listing, loading each entry, the settings a record fills in, and a deletion that rewrites the
// file. A record read back and written again must give the same record. A save whose picture
// is named by the input's first bytes (read as UTF-8) keeps a name the record's code page can
// hold and refuses any other as a bad file name, leaving the file and the image folders as they
// were.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "platform/rt/cp1252.h"
#include "tables/dialogs/settings_record.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_table_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // One record on its own: decoding any bytes, and the round trip of what was decoded.
    const tabrix::tables::FavTableRecord record = tabrix::tables::DecodeFavTableRecord(bytes);
    const std::string encoded = tabrix::tables::EncodeFavTableRecord(record);
    if (encoded.size() != tabrix::tables::kFavTableRecordSize) {
        std::abort();
    }
    const tabrix::tables::FavTableRecord again = tabrix::tables::DecodeFavTableRecord(encoded);
    if (again.Name != record.Name || again.Rows != record.Rows || again.BgColor != record.BgColor ||
        again.Border != record.Border) {
        std::abort();
    }
    (void)tabrix::tables::IsDeletedRecord(bytes);
    tabrix::tables::TableSettings settings;
    tabrix::tables::LoadRecordIntoSettings(record, settings);
    (void)tabrix::tables::FieldNumber(record.Name);

    // The whole file through the store.
    const std::filesystem::path& folder = fuzzing::Scratch().Path();
    fuzzing::PutFile(folder / tabrix::tables::kFavConfigFile, bytes);
    tabrix::tables::FavConfigStore store(folder);
    const auto entries = store.List();
    for (const tabrix::tables::FavConfigEntry& entry : entries) {
        (void)store.Load(entry);
        (void)store.ImageFolder(entry.Name);
    }
    (void)store.Records();
    if (!entries.empty()) {
        const std::size_t before = store.Records().size();
        if (store.Delete(entries.front().Name) && store.Records().size() >= before) {
            std::abort();  // a deletion that reports success removed nothing
        }
    }

    // A picture of the web named by the input's first bytes.
    const std::string picture = tabrix::rt::EncodeUtf8(
        tabrix::rt::DecodeUtf8(bytes.substr(0, std::min<std::size_t>(size, 60))));
    if (picture.empty()) {
        return 0;
    }
    const std::filesystem::path source = folder / "picture.gif";
    fuzzing::PutFile(source, "GIF");
    const auto find = [&](std::string_view) {
        return std::optional(tabrix::tables::WebImage{picture, source});
    };
    tabrix::tables::FavTableRecord saved;
    saved.Name = "Fuzz";
    const std::filesystem::path images = folder / tabrix::tables::kFavImagesFolder;
    std::filesystem::create_directories(images);
    const std::string file = fuzzing::ReadBack(store.File());
    const tabrix::tables::StoreResult result = store.Save(saved, "picture.gif", find);
    if (!tabrix::rt::Utf8ToCp1252Exact(picture)) {
        if (result || result.Reason != "Bad file name \"" + picture + "\"") {
            fuzzing::Finding("a picture name the record cannot hold was not refused by name");
        }
        if (fuzzing::ReadBack(store.File()) != file || std::filesystem::exists(images / "Fuzz")) {
            fuzzing::Finding("a refused save changed the store");
        }
    } else if (!result && result.Reason == "Bad file name \"" + picture + "\"") {
        fuzzing::Finding("a picture name the record can hold was refused");
    }
    std::filesystem::remove_all(images);
    return 0;
}
