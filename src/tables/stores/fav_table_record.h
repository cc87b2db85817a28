// One named table configuration as it lies in "tablefav.dat": a record of 172 bytes, fields
// packed with no padding, texts in Windows-1252 padded with blanks, integers 16-bit
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::tables {

inline constexpr std::size_t kFavTableRecordSize = 172;

// Text field widths, in bytes.
inline constexpr std::size_t kNameWidth = 50;
inline constexpr std::size_t kAlignWidth = 10;
inline constexpr std::size_t kColourWidth = 7;
inline constexpr std::size_t kImageWidth = 50;

// A record whose image field holds this text, anywhere and in this case, counts as deleted.
inline constexpr std::string_view kDeletedMarker = "GMDELETED";

struct FavTableRecord {
    std::string Name;               // offset 0, 50 bytes
    std::string TableAlign;         // 50, 10
    std::int16_t WidthPercent = 0;  // 60: -1 the width is a percentage, 0 pixels
    std::int16_t Width = 0;         // 62
    std::int16_t Rows = 0;          // 64
    std::int16_t Columns = 0;       // 66
    std::int16_t CellSpacing = 0;   // 68
    std::int16_t CellPadding = 0;   // 70
    std::string CellVAlign;         // 72, 10
    std::string CellHAlign;         // 82, 10
    std::string BgColor;            // 92, 7
    // 99, 50: the background image copy's file name. Nothing: the field was never set, 50 zero
    // bytes on disk, which read as an empty text.
    std::optional<std::string> BgImage;
    std::int16_t Border = 0;       // 149
    std::string BorderColor;       // 151, 7
    std::string BorderColorLight;  // 158, 7
    std::string BorderColorDark;   // 165, 7
};

// The record's 172 bytes. Texts are written in Windows-1252 ("?" for a character it cannot
// hold), cut to their field's width and padded with blanks.
std::string EncodeFavTableRecord(const FavTableRecord& record);

// A record read back from its 172 bytes (fewer are read as if padded with zero bytes): texts
// without leading and trailing blanks (and trailing zero bytes), as UTF-8.
FavTableRecord DecodeFavTableRecord(std::string_view bytes);

// True when the record's image field holds "GMDELETED".
bool IsDeletedRecord(std::string_view bytes);

// A text field as a record keeps it: cut to `width` bytes of Windows-1252 and read back. The
// background image's copy is stored under this name, so that record and copy agree.
std::string AsStoredText(std::string_view text, std::size_t width);

// An integer field from a control's text: the number rounded half to even; a text that is not
// a number, or whose value lies outside -32768 to 32767, gives 0.
std::int16_t FieldNumber(std::string_view text);

}  // namespace tabrix::tables
