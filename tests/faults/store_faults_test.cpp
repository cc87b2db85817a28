// Every save and deletion of the add-in's stores (favourite configurations, favourite tables,
// the custom palette file), run once for each of its file steps failing, and once for each step
// failing with every later one (a disk that went away). After each run every file of the add-in
// folder is as it was or as the whole operation leaves it: nothing is lost, nothing is
// half-written. An operation that reports a failure of a single step has left everything as it
// was. A scratch file is left only when removing it failed too; never after a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "colour/model/palette_file.h"
#include "platform/rt/error.h"
#include "support/case_names.h"
#include "support/fault_loop.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "tables/stores/fav_config_store.h"
#include "tables/stores/fav_tables_store.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::test::ReadFile;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;
using tabrix::test::FaultMode;
using tabrix::test::FaultRun;
using tabrix::test::ForEachFailingStep;

// What lies under a folder: its files' bytes and its folders, by relative path.
struct Tree {
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
};

Tree Snapshot(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree.folders.insert(name);
        } else {
            tree.files[name] = ReadFile(entry.path());
        }
    }
    return tree;
}

void Restore(const fs::path& root, const Tree& tree) {
    fs::remove_all(root);
    fs::create_directories(root);
    for (const std::string& folder : tree.folders) {
        fs::create_directories(root / folder);
    }
    for (const auto& [name, bytes] : tree.files) {
        WriteFile(root / name, bytes);
    }
}

// The names replacements give their scratch files, and files in the scratch folders a save
// prepares its pictures in.
bool IsScratch(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (name.rfind("~tbx", 0) == 0 && fs::path(name).extension() == ".tmp") {
        return true;
    }
    const std::string folder = fs::path(path).parent_path().filename().string();
    return folder.rfind("~tbx", 0) == 0;
}

// The files and folders of the add-in folder, each with "F" or "D" and a file's bytes.
std::map<std::string, std::string> AddinPart(const Tree& tree) {
    std::map<std::string, std::string> part;
    for (const auto& [name, bytes] : tree.files) {
        if (name.rfind("addin/", 0) == 0) {
            part[name] = "F" + bytes;
        }
    }
    for (const std::string& name : tree.folders) {
        if (name.rfind("addin/", 0) == 0) {
            part[name] = "D";
        }
    }
    return part;
}

std::optional<std::string> Find(const Tree& tree, const std::string& name) {
    const auto it = tree.files.find(name);
    return it == tree.files.end() ? std::nullopt : std::optional<std::string>(it->second);
}

struct StoreOperation {
    const char* name;
    // Fills the add-in folder (and the web the pictures come from) under the root.
    std::function<void(const fs::path& root)> setUp;
    // The operation through the given files: whether it reports success; an rt::Error it throws
    // is its failure.
    std::function<bool(const fs::path& root, tabrix::rt::FileSystem& files)> run;
};

void PrintTo(const StoreOperation& op, std::ostream* os) {
    *os << op.name;
}

tabrix::tables::FavTableRecord Config(const std::string& name, const std::string& image) {
    tabrix::tables::FavTableRecord record;
    record.Name = name;
    record.TableAlign = "Default";
    record.Width = 800;
    record.BgColor = "#FFFFFF";
    record.BgImage = image;
    return record;
}

// Three configurations with their image copies, saved through the store itself.
void ThreeConfigs(const fs::path& root) {
    fs::create_directories(root / "addin" / tabrix::tables::kFavImagesFolder);
    tabrix::tables::FavConfigStore store(root / "addin");
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        const fs::path picture = root / "web" / (std::string(name) + ".gif");
        WriteFile(picture, std::string("GIF-") + name);
        const auto find = [&](std::string_view) {
            return std::optional<tabrix::tables::WebImage>(
                tabrix::tables::WebImage{picture.filename().string(), picture});
        };
        ASSERT_TRUE(store.Save(Config(name, ""), picture.filename().string(), find));
    }
}

// Two favourite tables with a picture each.
void TwoFavourites(const fs::path& root) {
    const fs::path addin = root / "addin";
    fs::create_directories(addin / tabrix::tables::kTableFavsFolder);
    fs::create_directories(addin / tabrix::tables::kTabImagesFolder);
    WriteFile(root / "web" / "p.gif", "GIF-new-p");
    WriteFile(root / "web" / "q.gif", "GIF-q");
    tabrix::tables::FavTablesStore store(addin);
    store.EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
    for (const char* name : {"First", "Second"}) {
        WriteFile(root / "old" / "p.gif", std::string("GIF-old-") + name);
        ASSERT_TRUE(store.Save(name, std::string("the ") + name,
                               std::string("<TABLE><TR><TD>") + name + "</TD></TR></TABLE>",
                               {{root / "old" / "p.gif", "p.gif"}}));
    }
}

std::vector<PaletteCell> Palette(std::int32_t seed) {
    std::vector<PaletteCell> cells(kPaletteRecords);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].Color = static_cast<std::int32_t>((seed * 0x10101 + i) & 0xFFFFFF);
        cells[i].HLS = {static_cast<std::int32_t>(i), seed, 120};
    }
    return cells;
}

const StoreOperation kOperations[] = {
    {"configuration save with its image copy", ThreeConfigs,
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         const fs::path picture = root / "web" / "Delta.gif";
         WriteFile(picture, "GIF-Delta");
         tabrix::tables::FavConfigStore store(root / "addin", files);
         return store
             .Save(Config("Delta", ""), "Delta.gif",
                   [&](std::string_view) {
                       return std::optional<tabrix::tables::WebImage>(
                           tabrix::tables::WebImage{"Delta.gif", picture});
                   })
             .Done;
     }},
    {"configuration deletion", ThreeConfigs,
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         return tabrix::tables::FavConfigStore(root / "addin", files).Delete("Beta").Done;
     }},
    {"favourite table saved again over its picture", TwoFavourites,
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         return tabrix::tables::FavTablesStore(root / "addin", files)
             .Save("Second", "again", "<TABLE><TR><TD>2</TD></TR></TABLE>",
                   {{root / "web" / "p.gif", "p.gif"}, {root / "web" / "q.gif", "q.gif"}})
             .Done;
     }},
    {"new favourite table", TwoFavourites,
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         return tabrix::tables::FavTablesStore(root / "addin", files)
             .Save("Third", "new", "<TABLE><TR><TD>3</TD></TR></TABLE>",
                   {{root / "web" / "q.gif", "q.gif"}})
             .Done;
     }},
    {"favourite table deletion", TwoFavourites,
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         return tabrix::tables::FavTablesStore(root / "addin", files)
             .Delete(0, "[First](the First)")
             .Done;
     }},
    {"new favourites index", [](const fs::path& root) { fs::create_directories(root / "addin"); },
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         tabrix::tables::FavTablesStore(root / "addin", files)
             .EnsureIndex(tabrix::tables::IndexCreation::WithHeader);
         return true;
     }},
    {"palette saved over an older one",
     [](const fs::path& root) {
         fs::create_directories(root / "addin");
         SavePaletteFile(root / "addin" / "mine.axp", Palette(1));
     },
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         tabrix::test::ScopedFiles scoped(files);
         SavePaletteFile(root / "addin" / "mine.axp", Palette(2));
         return true;
     }},
    {"new palette", [](const fs::path& root) { fs::create_directories(root / "addin"); },
     [](const fs::path& root, tabrix::rt::FileSystem& files) {
         tabrix::test::ScopedFiles scoped(files);
         SavePaletteFile(root / "addin" / "new.axp", Palette(3));
         return true;
     }},
};

class StoreFaults : public testing::TestWithParam<StoreOperation> {
  protected:
    fs::path root() const { return dir_.path(); }
    TempDir dir_;
};

TEST_P(StoreFaults, EveryFailingStepLeavesEachFileWholeAndOldOrNew) {
    const StoreOperation& op = GetParam();
    op.setUp(root());
    const Tree before = Snapshot(root());

    tabrix::test::FaultyFileSystem faulty;
    ASSERT_TRUE(op.run(root(), faulty));
    const Tree after = Snapshot(root());
    ASSERT_NE(after.files, before.files) << "the operation changed nothing";
    for (const auto& [name, bytes] : after.files) {
        EXPECT_FALSE(IsScratch(name)) << name << " left after a success";
    }

    for (const FaultMode mode : {FaultMode::Once, FaultMode::FromThenOn}) {
        const int steps = ForEachFailingStep(
            {faulty, root(), mode}, [&] { Restore(root(), before); },
            [&] { return op.run(root(), faulty); },
            [&](const FaultRun& run) {
                Tree now = Snapshot(root());
                // A favourite save cut off between its recorded renames is completed by the
                // next change of its store, which is what the author meets next.
                if (mode == FaultMode::FromThenOn && Find(now, "addin/ftabfav.pending")) {
                    (void)tabrix::tables::FavTablesStore(root() / "addin").Delete(-1, "");
                    now = Snapshot(root());
                    EXPECT_FALSE(Find(now, "addin/ftabfav.pending")) << "the swap was not finished";
                }
                if (mode == FaultMode::Once && !run.Succeeded) {
                    // A failure reported is an add-in folder left as it was, folders too.
                    EXPECT_EQ(AddinPart(now), AddinPart(before)) << "a failed operation changed it";
                }
                std::set<std::string> names;
                for (const Tree* tree : {&before, &after, static_cast<const Tree*>(&now)}) {
                    for (const auto& [name, bytes] : tree->files) {
                        names.insert(name);
                    }
                }
                // A save whose litter could not be cleared keeps its swap record, so the next
                // change of the store clears it.
                const bool recorded = Find(now, "addin/ftabfav.pending").has_value();
                for (const std::string& name : names) {
                    const auto left = Find(now, name);
                    if (IsScratch(name) || name == "addin/ftabfav.pending") {
                        // Only a failed removal of the scratch file may leave it.
                        EXPECT_TRUE(!left || mode == FaultMode::FromThenOn ||
                                    (run.Succeeded && recorded))
                            << name << " left";
                        continue;
                    }
                    if (run.Succeeded && !left && name.starts_with("addin/TabImages/")) {
                        // A picture that could not be copied is no failure of the save: the
                        // saved favourite's folder lacks it (rather than keep an older one).
                        continue;
                    }
                    EXPECT_TRUE(left == Find(before, name) || left == Find(after, name))
                        << name << " is neither as it was nor as the operation leaves it"
                        << (left ? ": \"" + *left + "\"" : ": missing");
                }
            });
        EXPECT_GT(steps, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySaveAndDeletion, StoreFaults, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<StoreOperation>& info) {
                             return tabrix::test::CaseName(info.param.name);
                         });

}  // namespace
