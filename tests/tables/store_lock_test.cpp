// A favourite store another editor is changing: a save or deletion waits for that editor's
// lock, and past the wait fails with the store's message and changes nothing; released in time,
// it goes through. Listing waits for nobody, and no call into the web is made under the lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "platform/rt/file_system.h"
#include "support/case_names.h"
#include "support/host_test_support.h"
#include "support/other_editor_lock.h"
#include "tables/dialogs/store_messages.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_table_record.h"
#include "tables/stores/fav_tables_store.h"

namespace {

namespace fs = std::filesystem;
namespace rt = tabrix::rt;
using namespace std::chrono_literals;
using tabrix::tables::FavConfigStore;
using tabrix::tables::FavTablesStore;
using tabrix::tables::StoreAction;
using tabrix::tables::StoreItem;
using tabrix::tables::StoreResult;
using tabrix::test::OtherEditorLock;

using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;

// Every file and folder under the add-in folder but the lock files, with a file's bytes.
std::map<std::string, std::string> Contents(const fs::path& addin) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(addin)) {
        const std::string name = fs::relative(entry.path(), addin).string();
        if (entry.path().extension() != ".lock") {
            contents[name] = entry.is_directory() ? "(folder)" : ReadFile(entry.path());
        }
    }
    return contents;
}

tabrix::tables::FavTableRecord Config(const std::string& name) {
    tabrix::tables::FavTableRecord record;
    record.Name = name;
    return record;
}

struct LockCase {
    const char* name;
    const char* lockFile;
    StoreItem item;
    StoreAction action;
    const char* entry;    // the name the failure message gives
    const char* message;  // what the author is told when the lock stays held
    std::function<StoreResult(const fs::path& root)> change;
    // Whether the change has been made.
    std::function<bool(const fs::path& addin)> made;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> FavouriteNames(const fs::path& addin) {
    std::vector<std::string> names;
    for (const auto& entry : FavTablesStore(addin).List()) {
        names.push_back(entry.Name);
    }
    return names;
}

std::vector<std::string> ConfigNames(const fs::path& addin) {
    std::vector<std::string> names;
    for (const auto& entry : FavConfigStore(addin).List()) {
        names.push_back(entry.Name);
    }
    return names;
}

const LockCase kCases[] = {
    {"favourite save", "ftabfav.lock", StoreItem::FavouriteTable, StoreAction::Save, "Blue",
     "The favourite table \"Blue\" could not be saved: Permission denied (in use by another "
     "editor).",
     [](const fs::path& root) {
         return FavTablesStore(root / "addin")
             .Save("Blue", "b", "<TABLE></TABLE>", {{root / "web" / "p.gif", "p.gif"}});
     },
     [](const fs::path& addin) {
         return FavouriteNames(addin) == std::vector<std::string>{"Old", "Blue"} &&
                ReadFile(addin / "TabImages" / "Blue" / "p.gif") == "GIF-p";
     }},
    {"favourite deletion", "ftabfav.lock", StoreItem::FavouriteTable, StoreAction::Delete, "Old",
     "The favourite table \"Old\" could not be deleted: Permission denied (in use by another "
     "editor).",
     [](const fs::path& root) { return FavTablesStore(root / "addin").Delete(0, "[Old](o)"); },
     [](const fs::path& addin) { return FavouriteNames(addin).empty(); }},
    {"configuration save", "tablefav.lock", StoreItem::Configuration, StoreAction::Save, "Blue",
     "The configuration \"Blue\" could not be saved: Permission denied (in use by another "
     "editor).",
     [](const fs::path& root) {
         return FavConfigStore(root / "addin").Save(Config("Blue"), "", {});
     },
     [](const fs::path& addin) {
         return ConfigNames(addin) == std::vector<std::string>{"Old", "Blue"};
     }},
    {"configuration deletion", "tablefav.lock", StoreItem::Configuration, StoreAction::Delete,
     "Old",
     "The configuration \"Old\" could not be deleted: Permission denied (in use by another "
     "editor).",
     [](const fs::path& root) { return FavConfigStore(root / "addin").Delete("Old"); },
     [](const fs::path& addin) { return ConfigNames(addin).empty(); }},
};

class StoreLock : public testing::TestWithParam<LockCase> {
  protected:
    StoreLock() {
        WriteFile(root_ / "web" / "p.gif", "GIF-p");
        WriteFile(addin_ / "ftabfav.dat", "[Old](o)\r\n");
        WriteFile(addin_ / "TableFavs" / "Old.gmv", "<TABLE>old</TABLE>\r\n");
        WriteFile(addin_ / "TabImages" / "Old" / "o.gif", "GIF-o");
        WriteFile(addin_ / "tablefav.dat", tabrix::tables::EncodeFavTableRecord(Config("Old")));
        fs::create_directories(addin_ / "FavImages");
    }
    void TearDown() override { rt::SetLockWait(std::nullopt); }
    tabrix::host::test::TempDir folder_;
    fs::path root_ = folder_.path();
    fs::path addin_ = root_ / "addin";
};

TEST_P(StoreLock, PastTheWaitFailsWithTheStoresMessageAndChangesNothing) {
    const LockCase& c = GetParam();
    OtherEditorLock other(addin_ / c.lockFile);
    ASSERT_TRUE(other.Take());
    const auto before = Contents(addin_);
    rt::SetLockWait(300ms);
    const StoreResult result = c.change(root_);
    EXPECT_FALSE(result);
    EXPECT_EQ(tabrix::tables::StoreFailureMessage(c.item, c.action, c.entry, result.Reason),
              c.message);
    EXPECT_EQ(Contents(addin_), before) << "a refused change left something behind";
    EXPECT_FALSE(c.made(addin_));
}

TEST_P(StoreLock, ReleasedInTimeTheChangeGoesThrough) {
    const LockCase& c = GetParam();
    OtherEditorLock other(addin_ / c.lockFile);
    ASSERT_TRUE(other.Take());
    rt::SetLockWait(30s);
    // The other editor finishes its change while this one waits (or before it starts: either
    // way the change must go through).
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        other.Release();
    });
    const StoreResult result = c.change(root_);
    release.join();
    EXPECT_TRUE(result) << result.Reason;
    EXPECT_TRUE(c.made(addin_));
}

TEST_P(StoreLock, ListingWaitsForNobody) {
    const LockCase& c = GetParam();
    OtherEditorLock other(addin_ / c.lockFile);
    ASSERT_TRUE(other.Take());
    // A listing that waited would give up after the wait and list nothing.
    rt::SetLockWait(1h);
    EXPECT_EQ(FavouriteNames(addin_), std::vector<std::string>{"Old"});
    EXPECT_EQ(ConfigNames(addin_), std::vector<std::string>{"Old"});
}

INSTANTIATE_TEST_SUITE_P(EverySaveAndDeletion, StoreLock, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             return tabrix::test::CaseName(info.param.name);
                         });

// The web is asked for the background image before the lock is taken: another editor never
// waits on a call into the host.
TEST(StoreLockCallbacks, TheWebIsAskedWithTheLockFree) {
    tabrix::host::test::TempDir folder;
    const fs::path addin = folder.path() / "addin";
    WriteFile(folder.path() / "web" / "p.gif", "GIF-p");
    fs::create_directories(addin);
    bool asked = false;
    bool free = false;
    ASSERT_TRUE(FavConfigStore(addin).Save(Config("Blue"), "p.gif", [&](std::string_view) {
        asked = true;
        OtherEditorLock other(addin / "tablefav.lock");
        free = other.Take();
        return std::optional<tabrix::tables::WebImage>({"p.gif", folder.path() / "web" / "p.gif"});
    }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(free) << "the web was asked under the lock";
}

}  // namespace
