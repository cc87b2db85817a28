// A change of a favourite store killed at any of its file steps: the store lists what it listed
// before or what the change makes it list, every listed entry's files are whole, and once the
// next change of the store has run, a favourite's table file and pictures belong to one save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rt/file_system.h"
#include "support/case_names.h"
#include "support/crash_loop.h"
#include "support/host_test_support.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_table_record.h"
#include "tables/stores/fav_tables_store.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using tabrix::tables::FavConfigStore;
using tabrix::tables::FavTablesStore;

using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;

// Pictures large enough to take many writes; each byte says where it lies, so a piece of one
// is never equal to the whole.
std::string Picture(char tag, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(tag)) & 0xFF);
    }
    return bytes;
}
const std::string kBig = Picture('B', 1 << 20);
const std::string kSmall = Picture('S', 70000);

using Pictures = std::map<std::string, std::string>;

// What a favourite store shows: each listed entry with its table and its pictures.
struct Favourite {
    std::string Name;
    std::string Table;
    Pictures Files;
    bool operator==(const Favourite&) const = default;
};
using FavouritesView = std::vector<Favourite>;

Pictures FilesOf(const std::vector<fs::path>& files) {
    Pictures pictures;
    for (const auto& file : files) {
        pictures[file.filename().string()] = ReadFile(file);
    }
    return pictures;
}

FavouritesView ViewFavourites(const fs::path& addin) {
    const FavTablesStore store(addin);
    FavouritesView view;
    for (const auto& entry : store.List()) {
        view.push_back(Favourite{entry.Name, store.ReadTable(entry.Name).value_or("(unreadable)"),
                                 FilesOf(store.ImageFiles(entry.Name))});
    }
    return view;
}

// What the configuration store shows: each listed name with its image folder's files.
using ConfigsView = std::vector<std::pair<std::string, Pictures>>;

ConfigsView ViewConfigs(const fs::path& addin) {
    const FavConfigStore store(addin);
    ConfigsView view;
    for (const auto& entry : store.List()) {
        view.emplace_back(entry.Name, FilesOf(store.ImageFiles(entry.Name)));
    }
    return view;
}

tabrix::tables::FavTableRecord Config(const std::string& name) {
    tabrix::tables::FavTableRecord record;
    record.Name = name;
    record.TableAlign = "Center";
    record.Rows = 2;
    record.Columns = 3;
    return record;
}

const Favourite kFirst{"First", "<TABLE>1</TABLE>\r\n", {{"p.gif", "GIF-old-First"}}};
const Favourite kSecond{"Second", "<TABLE>2</TABLE>\r\n", {{"p.gif", "GIF-old-Second"}}};
const FavouritesView kFavouritesBefore{kFirst, kSecond};
const ConfigsView kConfigsBefore{{"Alpha", {{"a.gif", "GIF-Alpha"}}},
                                 {"Beta", {{"b.gif", "GIF-Beta"}}},
                                 {"Gamma", {{"g.gif", "GIF-Gamma"}}}};

// Both stores as they stand before each run: written byte by byte, not through the stores.
void SetUpStores(const fs::path& root) {
    fs::remove_all(root);
    const fs::path addin = root / "addin";
    WriteFile(root / "web" / "big.gif", kBig);
    WriteFile(root / "web" / "small.gif", kSmall);
    WriteFile(addin / "ftabfav.dat",
              "Favourite Tables Data File\r\r\n[First](1)\r\n[Second](2)\r\n");
    for (const Favourite& favourite : kFavouritesBefore) {
        WriteFile(addin / "TableFavs" / (favourite.Name + ".gmv"), favourite.Table);
        for (const auto& [name, bytes] : favourite.Files) {
            WriteFile(addin / "TabImages" / favourite.Name / name, bytes);
        }
    }
    std::string records;
    for (const auto& [name, files] : kConfigsBefore) {
        auto record = Config(name);
        record.BgImage = files.begin()->first;
        records += tabrix::tables::EncodeFavTableRecord(record);
        WriteFile(addin / "FavImages" / name / files.begin()->first, files.begin()->second);
    }
    WriteFile(addin / "tablefav.dat", records);
}

struct CrashCase {
    const char* name;
    std::function<void(const fs::path& root, rt::FileSystem& files)> change;
    // What the stores show once the change has run.
    FavouritesView favouritesAfter;
    ConfigsView configsAfter;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

const Favourite kThird{"Third", "<TABLE>3</TABLE>\r\n", {{"big.gif", kBig}, {"small.gif", kSmall}}};
const Favourite kSecondAgain{"Second", "<TABLE>2b</TABLE>\r\n", {{"p.gif", kBig}}};

const CrashCase kCases[] = {
    {"new favourite with its pictures",
     [](const fs::path& root, rt::FileSystem& files) {
         FavTablesStore(root / "addin", files)
             .Save("Third", "3", "<TABLE>3</TABLE>",
                   {{root / "web" / "big.gif", "big.gif"},
                    {root / "web" / "small.gif", "small.gif"}});
     },
     {kFirst, kSecond, kThird},
     kConfigsBefore},
    // Both lines of the name list the one table file, which the save replaced.
    {"favourite saved again under its name with other pictures",
     [](const fs::path& root, rt::FileSystem& files) {
         FavTablesStore(root / "addin", files)
             .Save("Second", "again", "<TABLE>2b</TABLE>", {{root / "web" / "big.gif", "p.gif"}});
     },
     {kFirst, kSecondAgain, kSecondAgain},
     kConfigsBefore},
    {"favourite deletion",
     [](const fs::path& root, rt::FileSystem& files) {
         FavTablesStore(root / "addin", files).Delete(0, "[First](1)");
     },
     {kSecond},
     kConfigsBefore},
    {"configuration save with its image",
     [](const fs::path& root, rt::FileSystem& files) {
         const fs::path big = root / "web" / "big.gif";
         FavConfigStore(root / "addin", files)
             .Save(Config("Delta"), "big.gif", [&](std::string_view) {
                 return std::optional<tabrix::tables::WebImage>({"big.gif", big});
             });
     },
     kFavouritesBefore,
     {kConfigsBefore[0], kConfigsBefore[1], kConfigsBefore[2], {"Delta", {{"big.gif", kBig}}}}},
    {"configuration deletion",
     [](const fs::path& root, rt::FileSystem& files) {
         FavConfigStore(root / "addin", files).Delete("Beta");
     },
     kFavouritesBefore,
     {kConfigsBefore[0], kConfigsBefore[2]}},
};

// Every picture and table a listed entry may show, whole.
bool IsWholeFile(const std::string& bytes) {
    for (const std::string& whole :
         {kBig, kSmall, std::string("GIF-old-First"), std::string("GIF-old-Second"),
          std::string("GIF-Alpha"), std::string("GIF-Beta"), std::string("GIF-Gamma"), kFirst.Table,
          kSecond.Table, kThird.Table, kSecondAgain.Table}) {
        if (bytes == whole) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Names(const FavouritesView& view) {
    std::vector<std::string> names;
    for (const auto& favourite : view) {
        names.push_back(favourite.Name);
    }
    return names;
}

class StoreCrash : public testing::TestWithParam<CrashCase> {
  protected:
    void SetUp() override { rt::SetLockWait(std::chrono::milliseconds(2000)); }
    void TearDown() override { rt::SetLockWait(std::nullopt); }
    tabrix::host::test::TempDir folder_;
    fs::path root_ = folder_.path() / "root";
    fs::path addin_ = root_ / "addin";
};

TEST_P(StoreCrash, EveryCutLeavesTheOldEntriesOrTheNewOnesWhole) {
    const CrashCase& c = GetParam();
    tabrix::test::CutShortAtEveryStep(
        [&] { SetUpStores(root_); }, [&](rt::FileSystem& files) { c.change(root_, files); },
        [&](int) {
            // Straight after the kill: the old entries or the new ones, each file whole.
            const FavouritesView favourites = ViewFavourites(addin_);
            const auto names = Names(favourites);
            EXPECT_TRUE(names == Names(kFavouritesBefore) || names == Names(c.favouritesAfter))
                << testing::PrintToString(names);
            for (const Favourite& favourite : favourites) {
                EXPECT_TRUE(IsWholeFile(favourite.Table)) << favourite.Name;
                for (const auto& [name, bytes] : favourite.Files) {
                    EXPECT_TRUE(IsWholeFile(bytes)) << favourite.Name << "/" << name;
                }
            }
            const ConfigsView configs = ViewConfigs(addin_);
            EXPECT_TRUE(configs == kConfigsBefore || configs == c.configsAfter)
                << testing::PrintToString(configs);

            // The next change of the favourites finishes a save the kill cut between its
            // renames: then each favourite's table and pictures come from one save.
            EXPECT_FALSE(FavTablesStore(addin_).Delete(-1, "")) << "nothing is listed as \"\"";
            const FavouritesView repaired = ViewFavourites(addin_);
            EXPECT_TRUE(repaired == kFavouritesBefore || repaired == c.favouritesAfter)
                << testing::PrintToString(Names(repaired));
            EXPECT_FALSE(fs::exists(addin_ / "ftabfav.pending"));
        });
}

INSTANTIATE_TEST_SUITE_P(EveryStoreChange, StoreCrash, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CrashCase>& info) {
                             return tabrix::test::CaseName(info.param.name);
                         });

}  // namespace
