// "ftabfav.dat" as both favourite tables dialogs read it: its lines, the listing against the
// table files present, and the deletion of a listed favourite, which must keep every other line.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_scratch_folder.h"
#include "tables/stores/fav_tables_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = tabrix::tables::ReadIndexLines(bytes);
    for (const tabrix::tables::FavouriteIndexLine& line : lines) {
        (void)tabrix::tables::FormatIndexLine(line.Name, line.Description);
        (void)tabrix::tables::FavTablesStore::IsValidName(line.Name);
    }

    const std::filesystem::path& folder = fuzzing::Scratch().Path();
    std::filesystem::create_directories(folder / tabrix::tables::kTableFavsFolder);
    fuzzing::PutFile(folder / tabrix::tables::kFavIndexFile, bytes);
    tabrix::tables::FavTablesStore store(folder);
    // A table file for the first named line that may have one, so that something is listed.
    for (const tabrix::tables::FavouriteIndexLine& line : lines) {
        // A name too long for a file name has none (saving such a favourite fails).
        if (const auto file = store.TableFile(line.Name);
            file && file->filename().string().size() <= 255) {
            fuzzing::PutFile(*file, "<TABLE><TR><TD>x</TD></TR></TABLE>\r\n");
            break;
        }
    }
    const auto listed = store.List();
    for (const tabrix::tables::FavouriteEntry& entry : listed) {
        (void)store.ReadTable(entry.Name);
        (void)store.ImageFiles(entry.Name);
    }
    if (!listed.empty()) {
        const std::size_t before = tabrix::tables::ReadIndexLines(bytes).size();
        if (store.Delete(0, listed.front().Line)) {
            const auto after = store.List();
            (void)after;
            std::string left;
            std::ifstream in(store.IndexFile(), std::ios::binary);
            left.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (tabrix::tables::ReadIndexLines(left).size() + 1 < before) {
                std::abort();  // a deletion lost a line besides its own
            }
        }
    }
    std::filesystem::remove_all(folder / tabrix::tables::kTableFavsFolder);
    return 0;
}
