/*
 * Checks the palette file rules from outside. PaletteFileName appends ".axp" unless the name
 * already ends in exactly that, and throws kErrBadFileName for names that name no file.
 * SavePaletteFile writes 32 little-endian records of 16 bytes each: the colour, then H, S and L as
 * four-byte integers. A save leaves the old file or the new one and no scratch file behind.
 * LoadPaletteFile fills cells from whole records only, leaves names alone, and throws before
 * changing any cell. Each test gets a fresh folder named by process id and test name.
 */
#include "colour/model/palette_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colour/model/PaletteModel.h"
#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "support/crash_loop.h"
#include "support/faulty_file_system.h"
#include "support/palette_test_site.h"

namespace {

namespace fs = std::filesystem;
using palette_test::Box;

// One table row: the name the user chose and the name that must be saved.
struct NameCase {
    const char* chosen;
    const char* saved;
};
class PaletteFileName : public testing::TestWithParam<NameCase> {};

TEST_P(PaletteFileName, AddsTheExtensionUnlessItIsThereExactly) {
    EXPECT_EQ(::PaletteFileName(GetParam().chosen), GetParam().saved);
}

// The extension match is case-sensitive, so "pal.AXP" gains another ".axp". A trailing dot is not
// doubled, so "pal." becomes "pal.axp". A bare "axp" has no extension and gains one.
INSTANTIATE_TEST_SUITE_P(Table, PaletteFileName,
                         testing::Values(NameCase{"pal", "pal.axp"}, NameCase{"pal.", "pal.axp"},
                                         NameCase{"pal.txt", "pal.txt.axp"},
                                         NameCase{"pal.AXP", "pal.AXP.axp"},
                                         NameCase{"pal.axp", "pal.axp"},
                                         NameCase{"/tmp/a b/p\u00e9.axp", "/tmp/a b/p\u00e9.axp"},
                                         NameCase{".axp", ".axp"}, NameCase{"axp", "axp.axp"}));

// A chosen name that names no file is refused, so no hidden ".axp" is ever saved in its place.
TEST(PaletteFileNameOfNoFile, IsRefused) {
    for (const char* chosen : {"", ".", "..", "/tmp/", "/tmp/.", "sub/.."}) {
        SCOPED_TRACE(chosen);
        // ADD_FAILURE rather than FAIL, so one wrongly accepted name does not hide the results for
        // the names after it.
        try {
            ::PaletteFileName(chosen);
            ADD_FAILURE() << "named";
        } catch (const tabrix::rt::Error& e) {
            EXPECT_EQ(e.number(), tabrix::rt::kErrBadFileName);
        }
    }
}

class PaletteFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs of the binary out of each other's folders, and the
        // test name keeps tests apart within one run.
        folder = fs::path(testing::TempDir()) /
                 ("palette_file_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run that stopped before TearDown.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Sorted, so comparisons against expected lists do not depend on the order the directory
    // iterator returns.
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteBytes(const fs::path& file, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the caller reads or loads them; binary mode keeps them unchanged.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path folder;
    Box box;
};

// Values are stored as they are: a colour with the top bit set and HLS values outside any normal
// range must come back bit for bit.
TEST_F(PaletteFile, RoundTripRestoresColourAndHlsOfAll32Cells) {
    std::vector<PaletteCell>& cells = box.model.CustomCells;
    cells[4].Color = static_cast<std::int32_t>(0x80000010u);  // a system colour value as stored
    cells[7].HLS = HLSColor{-5, 300, INT32_MIN};              // as stored, never recomputed
    cells[31].Color = 0x123456;
    const std::vector<PaletteCell> saved = cells;
    SavePaletteFile(folder / "pal.axp", cells);

    Box other;
    std::vector<PaletteCell>& loaded = other.model.CustomCells;
    // Markers in every field: a colour or HLS still at 1 would show a field that was not loaded,
    // and Name must stay "kept" because names are not in the file.
    for (PaletteCell& c : loaded) {
        c.Color = 1;
        c.HLS = HLSColor{1, 1, 1};
        c.Name = "kept";
    }
    // The return value is the number of records read, here all 32.
    EXPECT_EQ(LoadPaletteFile(folder / "pal.axp", loaded), 32u);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(loaded[i].Color, saved[i].Color) << i;
        EXPECT_EQ(loaded[i].HLS, saved[i].HLS) << i;
        EXPECT_EQ(loaded[i].Name, "kept") << i;
    }
}

TEST_F(PaletteFile, ANewFileIs512LittleEndianBytes) {
    SavePaletteFile(folder / "new.axp", box.model.CustomCells);
    EXPECT_EQ(fs::file_size(folder / "new.axp"), 512u);
    std::ifstream in(folder / "new.axp", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // record 1: Copper, #FF4D00 = 0x00004DFF, then H 12, S 240, L 120
    EXPECT_EQ(bytes.substr(16, 16), std::string("\xFF\x4D\x00\x00\x0C\x00\x00\x00"
                                                "\xF0\x00\x00\x00\x78\x00\x00\x00",
                                                16));
    // After a successful save, no scratch file remains beside the palette.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"new.axp"});
}

TEST_F(PaletteFile, SavingOverALongerFileLeavesNoOldTail) {
    // 600 bytes is longer than the 512 about to be written, so an old tail would show as a larger
    // size.
    WriteBytes(folder / "old.axp", std::string(600, 'x'));
    SavePaletteFile(folder / "old.axp", box.model.CustomCells);
    EXPECT_EQ(fs::file_size(folder / "old.axp"), 512u);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"old.axp"});
}

// A save killed before any of its file steps leaves the old palette file or the new one, and
// nothing a listing of the folder takes for a file.
TEST_F(PaletteFile, ASaveCutShortAtEveryStepLeavesTheOldFileOrTheNew) {
    const fs::path file = folder / "pal.axp";
    const std::string before(512, 'o');
    const std::string after = EncodePaletteFile(box.model.CustomCells);
    const auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The first lambda puts the old 512 bytes back and deletes scratch files left by a cut run.
    // The second is the save being cut short. The third checks the folder after each cut and
    // ignores its int.
    tabrix::test::CutShortAtEveryStep(
        [&] {
            WriteBytes(file, before);
            for (const fs::path& left : tabrix::test::ScratchFilesUnder(folder)) {
                fs::remove(left);
            }
        },
        [&](tabrix::rt::FileSystem&) { SavePaletteFile(file, box.model.CustomCells); },
        [&](int) {
            const std::string now = read();
            EXPECT_TRUE(now == before || now == after) << now.size();
            // Only pal.axp may count as a finished file, so a scratch file left by a cut is
            // allowed only if this listing leaves it out.
            EXPECT_EQ(tabrix::rt::ListFinishedFiles(tabrix::rt::RealFiles(), folder),
                      std::vector<std::string>{"pal.axp"});
        });
    // Once the harness is done, the file must hold the new encoding.
    EXPECT_EQ(read(), after);
}

TEST_F(PaletteFile, AShortFileLoadsItsWholeRecordsAndLeavesTheRest) {
    Box source;
    for (PaletteCell& c : source.model.CustomCells) {
        c.Color = 0x0A0B0C;
        c.HLS = HLSColor{7, 8, 9};
    }
    // 100 bytes hold 6 whole 16-byte records (96 bytes) plus 4 bytes of a seventh; that partial
    // record is ignored, so 6 cells change.
    WriteBytes(folder / "short.axp", EncodePaletteFile(source.model.CustomCells).substr(0, 100));
    const std::vector<PaletteCell> before = box.model.CustomCells;
    EXPECT_EQ(LoadPaletteFile(folder / "short.axp", box.model.CustomCells), 6u);
    for (std::size_t i = 0; i < 32; ++i) {
        const PaletteCell& c = box.model.CustomCells[i];
        if (i < 6) {
            EXPECT_EQ(c.Color, 0x0A0B0C) << i;
            EXPECT_EQ(c.HLS, (HLSColor{7, 8, 9})) << i;
        } else {
            EXPECT_EQ(c, before[i]) << i;
        }
    }
}

TEST_F(PaletteFile, ALongerFileLoadsItsFirst32Records) {
    // 512 valid bytes plus 64 extra ones; the ".pal" name also shows that loading does not require
    // the ".axp" extension.
    WriteBytes(folder / "long.pal",
               EncodePaletteFile(box.model.CustomCells) + std::string(64, 'z'));
    Box other;
    // Set to 5 first, so the equality check below proves cell 0 was overwritten.
    other.model.CustomCells[0].Color = 5;
    EXPECT_EQ(LoadPaletteFile(folder / "long.pal", other.model.CustomCells), 32u);
    EXPECT_EQ(other.model.CustomCells[0].Color, box.model.CustomCells[0].Color);
}

TEST_F(PaletteFile, AnEmptyFileSetsNothing) {
    WriteBytes(folder / "empty.axp", "");
    const std::vector<PaletteCell> before = box.model.CustomCells;
    // Zero bytes give zero records, and no cell changes.
    EXPECT_EQ(LoadPaletteFile(folder / "empty.axp", box.model.CustomCells), 0u);
    EXPECT_EQ(box.model.CustomCells, before);
}

// One failure case: a label, a name inside the test folder, and the error number expected.
struct LoadFault {
    const char* what;
    const char* name;
    int error;
};
class PaletteFileLoadFault : public PaletteFile, public testing::WithParamInterface<LoadFault> {};

TEST_P(PaletteFileLoadFault, FailsBeforeAnyCellChangesAndCreatesNothing) {
    fs::create_directories(folder / "dir.axp");
    // Creates the pipe that the "a pipe" row loads from; the folder made above serves the "a
    // folder" row.
    ASSERT_EQ(::mkfifo((folder / "fifo.axp").c_str(), 0600), 0);
    // A snapshot of the folder, so the check below proves a failed load creates nothing, not even
    // the missing file.
    const auto files = FilesInFolder();
    const std::vector<PaletteCell> before = box.model.CustomCells;
    try {
        LoadPaletteFile(folder / GetParam().name, box.model.CustomCells);
        FAIL() << "loaded";
    } catch (const tabrix::rt::Error& e) {
        EXPECT_EQ(e.number(), GetParam().error);
    }
    EXPECT_EQ(box.model.CustomCells, before);
    EXPECT_EQ(FilesInFolder(), files);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaletteFileLoadFault,
    testing::Values(LoadFault{"missing", "missing.axp", tabrix::rt::kErrFileNotFound},
                    LoadFault{"missing folder", "no/such.axp", tabrix::rt::kErrPathNotFound},
                    LoadFault{"a folder", "dir.axp", tabrix::rt::kErrPathFileAccess},
                    LoadFault{"a pipe", "fifo.axp", tabrix::rt::kErrPathFileAccess}));

// Any name that fits as a file fits as a save: the scratch file's own name is short.
TEST_F(PaletteFile, ANameOfTheLongestFileNameSaves) {
    // 251 + 4 = 255 bytes, the NAME_MAX of common Linux file systems; the save must still work
    // even though the scratch name sits beside a name this long.
    const fs::path longest = folder / (std::string(251, 'p') + ".axp");
    SavePaletteFile(longest, box.model.CustomCells);
    EXPECT_EQ(fs::file_size(longest), kPaletteFileSize);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{longest.filename().string()});
}

TEST_F(PaletteFile, AFailedSaveLeavesNothingBehind) {
    fs::create_directories(folder / "dir.axp");
    // One target is an existing folder, the other lies in a missing folder; each save must throw.
    for (const fs::path& target : {folder / "dir.axp", folder / "no" / "such.axp"}) {
        EXPECT_THROW(SavePaletteFile(target, box.model.CustomCells), tabrix::rt::Error);
    }
    // Neither failed save may leave a scratch file in the test folder.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"dir.axp"});
    // Nor inside dir.axp itself.
    EXPECT_TRUE(fs::is_empty(folder / "dir.axp"));
}

}  // namespace
