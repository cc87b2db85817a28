// The stores under files far larger than they ever write, and under an allocation that finds no
// memory: a refused or failed read lists nothing, a save or deletion fails with its reason and
// leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_tables_store.h"
#include "tables/stores/store_files.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;
using tabrix::tables::FavConfigStore;
using tabrix::tables::FavTablesStore;
using tabrix::tables::StoreResult;

// A file of `size` bytes that takes no room on the disk.
void SparseFile(const fs::path& file, std::uintmax_t size) {
    WriteFile(file, "");
    fs::resize_file(file, size);
}

TEST(StoreFileLimit, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused) {
    TempDir dir;
    const fs::path file = dir.path() / "ftabfav.dat";
    auto& files = tabrix::rt::RealFiles();
    WriteFile(file, "0123456789");
    EXPECT_EQ(tabrix::tables::ReadStoreFile(files, file, 10), "0123456789");
    WriteFile(file, "0123456789A");
    try {
        tabrix::tables::ReadStoreFile(files, file, 10);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const tabrix::rt::Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrPathFileAccess);
    }
    EXPECT_EQ(tabrix::tables::ReadStoreFile(files, dir.path() / "missing.dat", 10), "");
}

// The limits as stated: tens of megabytes for the index and the configurations, and for a table
// file no less than a page of a hundred megabytes, which the host opens in a few gigabytes.
TEST(StoreFileLimit, LimitsAreTensOfMegabytesAndATableFileTakesABigPage) {
    EXPECT_GE(tabrix::tables::kStoreFileLimit, std::size_t{10} << 20);
    EXPECT_LT(tabrix::tables::kStoreFileLimit, std::size_t{100} << 20);
    EXPECT_GE(tabrix::tables::kTableFileLimit, std::size_t{100} << 20);
}

// One store operation on an add-in folder whose store file is too large or cannot be read for
// want of memory; it returns a summary of its outcome: "listed N", "failed: REASON", "pasted"
// or "nothing pasted".
struct LimitCase {
    const char* name;
    const char* file;  // in the add-in folder
    std::function<std::string(const fs::path& addin, tabrix::rt::FileSystem& fs)> run;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Outcome(const StoreResult& result) {
    return result ? "done" : "failed: " + result.Reason;
}

const LimitCase kCases[] = {
    {"ConfigurationsListed", "tablefav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         return "listed " + std::to_string(FavConfigStore(addin, fs).List().size());
     }},
    {"ConfigurationSaved", "tablefav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         tabrix::tables::FavTableRecord record;
         record.Name = "Blue";
         return Outcome(FavConfigStore(addin, fs).Save(record, "", nullptr));
     }},
    {"ConfigurationDeleted", "tablefav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         return Outcome(FavConfigStore(addin, fs).Delete("Blue"));
     }},
    {"FavouritesListed", "ftabfav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         return "listed " + std::to_string(FavTablesStore(addin, fs).List().size());
     }},
    {"FavouriteSaved", "ftabfav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         return Outcome(FavTablesStore(addin, fs).Save("Stars", "", "<TABLE></TABLE>", {}));
     }},
    {"FavouriteDeleted", "ftabfav.dat",
     [](const fs::path& addin, tabrix::rt::FileSystem& fs) {
         return Outcome(FavTablesStore(addin, fs).Delete(0, "[Stars]()"));
     }},
};

class StoreFileTooLarge : public testing::TestWithParam<LimitCase> {};

TEST_P(StoreFileTooLarge, ReadsAsUnreadableAndIsNeverReplaced) {
    TempDir dir;
    const fs::path addin = dir.path() / "addin";
    fs::create_directories(addin / "TableFavs");
    fs::create_directories(addin / "TabImages");
    fs::create_directories(addin / "FavImages");
    WriteFile(addin / "TableFavs" / "Stars.gmv", "<TABLE></TABLE>\r\n");
    const fs::path file = addin / GetParam().file;
    SparseFile(file, tabrix::tables::kStoreFileLimit + 1);
    const std::string outcome = GetParam().run(addin, tabrix::rt::RealFiles());
    if (outcome.rfind("listed", 0) == 0) {
        EXPECT_EQ(outcome, "listed 0");
    } else {
        EXPECT_EQ(outcome, "failed: Path/File access error");
    }
    EXPECT_EQ(fs::file_size(file), tabrix::tables::kStoreFileLimit + 1);
    EXPECT_TRUE(tabrix::test::ScratchFilesUnder(dir.path()).empty());
}

// The same operations when reading the store file finds no memory: a listing is silent, a save
// or deletion gives "Out of memory" as its reason.
TEST_P(StoreFileTooLarge, NoMemoryToReadItFailsWithThatReason) {
    TempDir dir;
    const fs::path addin = dir.path() / "addin";
    fs::create_directories(addin / "TableFavs");
    WriteFile(addin / "TableFavs" / "Stars.gmv", "<TABLE></TABLE>\r\n");
    const fs::path file = addin / GetParam().file;
    WriteFile(file, "");
    tabrix::test::FaultyFileSystem faulty;
    faulty.FailForNoMemory();
    faulty.FailFrom(1, tabrix::test::FileOp::Read);
    const std::string outcome = GetParam().run(addin, faulty);
    if (outcome.rfind("listed", 0) == 0) {
        EXPECT_EQ(outcome, "listed 0");
    } else {
        EXPECT_EQ(outcome, "failed: Out of memory");
    }
    EXPECT_EQ(fs::file_size(file), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryStoreFile, StoreFileTooLarge, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

// A table file over its limit, or one that finds no memory, pastes nothing, as a missing one.
TEST(TableFileLimit, ATableThatCannotBeReadIsNone) {
    TempDir dir;
    const fs::path addin = dir.path() / "addin";
    WriteFile(addin / "TableFavs" / "Stars.gmv", "<TABLE></TABLE>\r\n");
    tabrix::test::FaultyFileSystem faulty;
    EXPECT_TRUE(FavTablesStore(addin, faulty).ReadTable("Stars").has_value());
    faulty.FailForNoMemory();
    faulty.FailFrom(1, tabrix::test::FileOp::Read);
    EXPECT_FALSE(FavTablesStore(addin, faulty).ReadTable("Stars").has_value());
    EXPECT_TRUE(faulty.Fired());
}

}  // namespace
