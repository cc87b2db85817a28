/*
 * Checks the fixed 172-byte layout of a favourite table record. Texts fill space-padded
 * fixed-width fields in Windows-1252, and numbers are 16-bit little-endian values at fixed
 * offsets. Encoding a decoded record gives the same bytes back. Also checks FieldNumber, which
 * turns setting texts into those 16-bit numbers, the deleted marker, and the round trip between
 * records and TableSettings.
 */
#include "tables/stores/fav_table_record.h"

#include <gtest/gtest.h>

#include "tables/dialogs/settings_record.h"

namespace {

using tabrix::tables::DecodeFavTableRecord;
using tabrix::tables::EncodeFavTableRecord;
using tabrix::tables::FavTableRecord;

// Reads a signed 16-bit value low byte first, as the record stores its numbers.
std::int16_t IntAt(const std::string& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// Every field differs from its default, the name fills its 50-byte field exactly, and some numbers
// are negative, so any misplaced or mis-signed field shows.
FavTableRecord Sample() {
    FavTableRecord r;
    r.Name = std::string(50, 'N');
    r.TableAlign = "Center";
    r.WidthPercent = -1;
    r.Width = 100;
    r.Rows = 500;
    r.Columns = -2;
    r.CellSpacing = 3;
    r.CellPadding = 4;
    r.CellVAlign = "Baseline";
    r.CellHAlign = "Justify";
    r.BgColor = "#FF8000";
    r.BgImage = "bg.gif";
    r.Border = 20;
    r.BorderColor = "#000000";
    r.BorderColorLight = "#C0C0C0";
    r.BorderColorDark = "#808080";
    return r;
}

TEST(FavTableRecord, FieldsLieAtTheirOffsets) {
    const auto bytes = EncodeFavTableRecord(Sample());
    ASSERT_EQ(bytes.size(), 172u);
    EXPECT_EQ(bytes.substr(0, 50), std::string(50, 'N'));  // a 50-character name: no blank
    EXPECT_EQ(bytes.substr(50, 10), "Center    ");
    EXPECT_EQ(IntAt(bytes, 60), -1);
    // -1 is stored as two FF bytes; 500 at offset 64 is F4 01, low byte first.
    EXPECT_EQ(bytes.substr(60, 2), "\xFF\xFF");
    EXPECT_EQ(IntAt(bytes, 62), 100);
    EXPECT_EQ(bytes.substr(64, 2), std::string("\xF4\x01", 2));
    EXPECT_EQ(IntAt(bytes, 66), -2);
    EXPECT_EQ(IntAt(bytes, 68), 3);
    EXPECT_EQ(IntAt(bytes, 70), 4);
    EXPECT_EQ(bytes.substr(72, 10), "Baseline  ");
    EXPECT_EQ(bytes.substr(82, 10), "Justify   ");
    EXPECT_EQ(bytes.substr(92, 7), "#FF8000");
    EXPECT_EQ(bytes.substr(99, 50), "bg.gif" + std::string(44, ' '));
    EXPECT_EQ(IntAt(bytes, 149), 20);
    EXPECT_EQ(bytes.substr(151, 7), "#000000");
    EXPECT_EQ(bytes.substr(158, 7), "#C0C0C0");
    EXPECT_EQ(bytes.substr(165, 7), "#808080");

    const auto back = DecodeFavTableRecord(bytes);
    // Re-encoding the decoded record must reproduce every byte, padding included.
    EXPECT_EQ(EncodeFavTableRecord(back), bytes);
    EXPECT_EQ(back.CellVAlign, "Baseline");
    EXPECT_EQ(back.BgImage, "bg.gif");
}

// An unset image is stored as 50 zero bytes and reads back unset, while an empty image is 50
// spaces and reads back as "".
TEST(FavTableRecord, UnsetImageIsZeroBytesAndReadsEmpty) {
    auto r = Sample();
    r.BgImage.reset();
    auto bytes = EncodeFavTableRecord(r);
    EXPECT_EQ(bytes.substr(99, 50), std::string(50, '\0'));
    EXPECT_FALSE(DecodeFavTableRecord(bytes).BgImage.has_value());

    r.BgImage = "";
    bytes = EncodeFavTableRecord(r);
    EXPECT_EQ(bytes.substr(99, 50), std::string(50, ' '));
    EXPECT_EQ(DecodeFavTableRecord(bytes).BgImage, "");

    tabrix::tables::TableSettings settings;
    settings.BgImage = "old.gif";
    r.BgImage.reset();
    // Loading a record with no image clears the picture the settings held before.
    tabrix::tables::LoadRecordIntoSettings(r, settings);
    EXPECT_EQ(settings.BgImage, "");
}

TEST(FavTableRecord, TextsAreWindows1252CutAndTrimmed) {
    FavTableRecord r;
    // é and € exist in Windows-1252 and become E9 and 80, 中 does not and becomes "?". The rest is
    // cut to the 10-byte field, and decoding maps the bytes back.
    r.TableAlign = "\u00e9\u20ac\u4e2d left and more";
    r.Name = "  Blue  ";
    const auto bytes = EncodeFavTableRecord(r);
    EXPECT_EQ(bytes.substr(50, 10), "\xE9\x80? left a");
    const auto back = DecodeFavTableRecord(bytes);
    EXPECT_EQ(back.TableAlign, "\u00e9\u20ac? left a");
    // The name is stored with its blanks, but the blanks are trimmed on decode.
    EXPECT_EQ(back.Name, "Blue");
    EXPECT_EQ(tabrix::tables::AsStoredText(std::string(60, 'x') + ".gif", 50),
              std::string(50, 'x'));
}

// Decoding does not require a whole record: fields past the end of the input read as zero, as
// Width shows.
TEST(FavTableRecord, ShortOrGarbageBytesDecodeWithoutFault) {
    const auto r = DecodeFavTableRecord("Bl");
    EXPECT_EQ(r.Name, "Bl");
    EXPECT_EQ(r.Width, 0);
    std::string garbage;
    for (int i = 0; i < 172; ++i) {
        garbage.push_back(static_cast<char>(i * 37 + 11));
    }
    const auto g = DecodeFavTableRecord(garbage);
    EXPECT_EQ(EncodeFavTableRecord(g).size(), 172u);
}

// The marker counts only in the image field and only in upper case; GMDELETED in the name does not
// mark the record.
TEST(FavTableRecord, DeletedMarkerCountsOnlyInTheImageField) {
    auto r = Sample();
    r.BgImage = "xGMDELETEDy.gif";
    EXPECT_TRUE(tabrix::tables::IsDeletedRecord(EncodeFavTableRecord(r)));
    r.BgImage = "gmdeleted.gif";
    EXPECT_FALSE(tabrix::tables::IsDeletedRecord(EncodeFavTableRecord(r)));
    r.BgImage = "bg.gif";
    r.Name = "GMDELETED";
    EXPECT_FALSE(tabrix::tables::IsDeletedRecord(EncodeFavTableRecord(r)));
}

struct NumberCase {
    const char* text;
    std::int16_t value;
};
class FieldNumberOf : public testing::TestWithParam<NumberCase> {};

TEST_P(FieldNumberOf, IsTheWholeNumberRoundedOrZero) {
    EXPECT_EQ(tabrix::tables::FieldNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FieldNumberOf,
    testing::Values(NumberCase{"800", 800}, NumberCase{"800px", 0}, NumberCase{"", 0},
                    NumberCase{"12.5", 12}, NumberCase{"13.5", 14}, NumberCase{" 7 ", 7},
                    NumberCase{"-3", -3}, NumberCase{"+4", 4}, NumberCase{"32767", 32767},
                    NumberCase{"32768", 0}, NumberCase{"-32768", -32768}, NumberCase{"-32769", 0},
                    NumberCase{"&H10", 16}, NumberCase{"&o17", 15}, NumberCase{"1e3", 1000},
                    NumberCase{"1e", 0}, NumberCase{"abc", 0}, NumberCase{"1 2", 0},
                    NumberCase{".5", 0}, NumberCase{"1.5", 2}, NumberCase{"&H", 0},
                    NumberCase{"&HZ", 0}, NumberCase{"1E+20", 0}));

TEST(FavTableRecord, SettingsGoInAndComeBack) {
    tabrix::tables::TableSettings s;
    s.TableAlign = "Right";
    s.Width = "12.5";
    s.WidthPercent = true;
    s.Rows = "3";
    s.Columns = "4";
    s.CellSpacing = "5";
    s.CellPadding = "6";
    s.CellVAlign = "Top";
    s.CellHAlign = "Left";
    s.BgColor = "#010203";
    s.Border = "7";
    s.BorderColor = "#0A0B0C";
    s.BorderColorLight = "#0D0E0F";
    s.BorderColorDark = "#101112";
    // WidthPercent true becomes -1, and the width 12.5 rounds to the even 12. Since the settings
    // carry no picture, the record's image is left unset.
    auto r = tabrix::tables::RecordFromSettings(s, "Blue");
    EXPECT_EQ(r.Name, "Blue");
    EXPECT_EQ(r.WidthPercent, -1);
    EXPECT_EQ(r.Width, 12);
    EXPECT_FALSE(r.BgImage.has_value());

    tabrix::tables::TableSettings loaded;
    tabrix::tables::LoadRecordIntoSettings(DecodeFavTableRecord(EncodeFavTableRecord(r)), loaded);
    EXPECT_EQ(loaded.TableAlign, "Right");
    EXPECT_EQ(loaded.Width, "12");
    EXPECT_TRUE(loaded.WidthPercent);
    EXPECT_EQ(loaded.Rows, "3");
    EXPECT_EQ(loaded.Columns, "4");
    EXPECT_EQ(loaded.CellSpacing, "5");
    EXPECT_EQ(loaded.CellPadding, "6");
    EXPECT_EQ(loaded.CellVAlign, "Top");
    EXPECT_EQ(loaded.CellHAlign, "Left");
    EXPECT_EQ(loaded.BgColor, "#010203");
    EXPECT_EQ(loaded.Border, "7");
    EXPECT_EQ(loaded.BorderColor, "#0A0B0C");
    EXPECT_EQ(loaded.BorderColorLight, "#0D0E0F");
    EXPECT_EQ(loaded.BorderColorDark, "#101112");

    // Only -1 means percent.
    r.WidthPercent = 1;
    // A stored 1 loads as not a percentage.
    tabrix::tables::LoadRecordIntoSettings(r, loaded);
    EXPECT_FALSE(loaded.WidthPercent);
}

}  // namespace
