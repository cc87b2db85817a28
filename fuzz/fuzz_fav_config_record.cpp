// "tablefav.dat" as the favourite configurations dialogs read it: the file's whole records,
// listing, loading each entry, the settings a record fills in, and a deletion that rewrites the
// file. A record read back and written again must give the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_scratch_folder.h"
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
    return 0;
}
