/*
 * Turns a FavTableRecord into its fixed 172 bytes and back. Each field has a fixed offset. Texts
 * go out through FieldBytes and come back through ReadText, so AsStoredText gives exactly what
 * decoding a written field would give. Integers take two bytes, low byte first. IsDeletedRecord
 * looks at the raw bytes rather than a decoded record, and FieldNumber converts a control's text
 * only when IsWholeNumber accepts all of it.
 */
#include "tables/stores/fav_table_record.h"

#include <algorithm>
#include <cctype>

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/rt/text.h"

namespace tabrix::tables {
namespace {

// Where a text field lies in the record: its first byte and its width in bytes.
struct Layout {
    std::size_t offset;
    std::size_t width;
};

constexpr Layout kName{0, kNameWidth};
constexpr Layout kTableAlign{50, kAlignWidth};
// Each integer field takes two bytes, so these offsets step by 2, from 60 up to CellPadding's
// 70–71, and the next text starts at 72.
constexpr std::size_t kWidthPercent = 60;
constexpr std::size_t kWidth = 62;
constexpr std::size_t kRows = 64;
constexpr std::size_t kColumns = 66;
constexpr std::size_t kCellSpacing = 68;
constexpr std::size_t kCellPadding = 70;
constexpr Layout kCellVAlign{72, kAlignWidth};
constexpr Layout kCellHAlign{82, kAlignWidth};
constexpr Layout kBgColor{92, kColourWidth};
constexpr Layout kBgImage{99, kImageWidth};
// Border follows the image field directly: 99 + 50 = 149.
constexpr std::size_t kBorder = 149;
constexpr Layout kBorderColor{151, kColourWidth};
constexpr Layout kBorderColorLight{158, kColourWidth};
constexpr Layout kBorderColorDark{165, kColourWidth};
// A layout whose last field ran past or stopped short of the record's end would not compile.
static_assert(kBorderColorDark.offset + kBorderColorDark.width == kFavTableRecordSize);

// The text is converted to Windows-1252 before it is cut or padded, so the width counts bytes
// rather than characters. For example, "Blue" in a width of 7 becomes "Blue" and three blanks.
std::string FieldBytes(std::string_view text, std::size_t width) {
    std::string bytes = tabrix::rt::Utf8ToCp1252Lossy(text);
    bytes.resize(width, ' ');
    return bytes;
}

// FieldBytes returns exactly field.width bytes, so replacing them keeps the record at 172 bytes.
void PutText(std::string& record, Layout field, std::string_view text) {
    record.replace(field.offset, field.width, FieldBytes(text, field.width));
}

// For example, -1 is stored as bytes FF FF, and 300 as 2C 01.
void PutInt(std::string& record, std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<char>(bits & 0xFF);
    record[offset + 1] = static_cast<char>(bits >> 8);
}

// Trailing zero bytes go before the blanks are trimmed, so a field that was never written reads as
// an empty text.
std::string ReadText(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == '\0') {
        bytes.remove_suffix(1);
    }
    return tabrix::rt::Trim(tabrix::rt::Cp1252ToUtf8(bytes));
}

std::string_view FieldOf(std::string_view record, Layout field) {
    return record.substr(field.offset, field.width);
}

// Going through uint16 lets the value come back negative: bytes FF FF read as -1.
std::int16_t GetInt(std::string_view record, std::size_t offset) {
    const auto low = static_cast<unsigned char>(record[offset]);
    const auto high = static_cast<unsigned char>(record[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// True when the whole text (blanks and tabs around it aside) is one number: a sign, digits
// with at most one decimal point, an exponent; or "&H" hexadecimal or "&O" octal digits.
bool IsWholeNumber(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // The size check needs at least one digit after the prefix; a bare "&H" falls to the decimal
    // path, where '&' fails.
    if (text.size() > 2 && text[0] == '&') {
        // OR-ing 0x20 lowers an ASCII letter, so "&H" and "&h" both count.
        const char radix = static_cast<char>(text[1] | 0x20);
        const auto digits = text.substr(2);
        if (radix == 'h') {
            return std::all_of(digits.begin(), digits.end(), [](char ch) {
                return std::isxdigit(static_cast<unsigned char>(ch));
            });
        }
        if (radix == 'o') {
            return std::all_of(digits.begin(), digits.end(),
                               [](char ch) { return ch >= '0' && ch <= '7'; });
        }
        return false;
    }
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i, ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i, ++digits;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digits and is refused; "5." and ".5" both
    // pass.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        // An exponent letter needs digits after it: "1E" is refused, while "1E+3" passes.
        if (i == start) {
            return false;
        }
    }
    return i == text.size();
}

}  // namespace

std::string EncodeFavTableRecord(const FavTableRecord& r) {
    // The record starts as zero bytes, so an unset BgImage stays 50 zero bytes, which
    // DecodeFavTableRecord reads back as no image.
    std::string record(kFavTableRecordSize, '\0');
    PutText(record, kName, r.Name);
    PutText(record, kTableAlign, r.TableAlign);
    PutInt(record, kWidthPercent, r.WidthPercent);
    PutInt(record, kWidth, r.Width);
    PutInt(record, kRows, r.Rows);
    PutInt(record, kColumns, r.Columns);
    PutInt(record, kCellSpacing, r.CellSpacing);
    PutInt(record, kCellPadding, r.CellPadding);
    PutText(record, kCellVAlign, r.CellVAlign);
    PutText(record, kCellHAlign, r.CellHAlign);
    PutText(record, kBgColor, r.BgColor);
    if (r.BgImage) {
        PutText(record, kBgImage, *r.BgImage);
    }
    PutInt(record, kBorder, r.Border);
    PutText(record, kBorderColor, r.BorderColor);
    PutText(record, kBorderColorLight, r.BorderColorLight);
    PutText(record, kBorderColorDark, r.BorderColorDark);
    return record;
}

FavTableRecord DecodeFavTableRecord(std::string_view bytes) {
    // Padding short input with zeros keeps every FieldOf and GetInt read inside the buffer.
    std::string padded(bytes.substr(0, kFavTableRecordSize));
    padded.resize(kFavTableRecordSize, '\0');
    const std::string_view rec = padded;
    FavTableRecord r;
    r.Name = ReadText(FieldOf(rec, kName));
    r.TableAlign = ReadText(FieldOf(rec, kTableAlign));
    r.WidthPercent = GetInt(rec, kWidthPercent);
    r.Width = GetInt(rec, kWidth);
    r.Rows = GetInt(rec, kRows);
    r.Columns = GetInt(rec, kColumns);
    r.CellSpacing = GetInt(rec, kCellSpacing);
    r.CellPadding = GetInt(rec, kCellPadding);
    r.CellVAlign = ReadText(FieldOf(rec, kCellVAlign));
    r.CellHAlign = ReadText(FieldOf(rec, kCellHAlign));
    r.BgColor = ReadText(FieldOf(rec, kBgColor));
    const auto image = FieldOf(rec, kBgImage);
    // Only an all-zero field means the image was never set; a field of blanks gives an empty text.
    if (image.find_first_not_of('\0') != std::string_view::npos) {
        r.BgImage = ReadText(image);
    }
    r.Border = GetInt(rec, kBorder);
    r.BorderColor = ReadText(FieldOf(rec, kBorderColor));
    r.BorderColorLight = ReadText(FieldOf(rec, kBorderColorLight));
    r.BorderColorDark = ReadText(FieldOf(rec, kBorderColorDark));
    return r;
}

bool IsDeletedRecord(std::string_view bytes) {
    // A record too short to reach the image field counts as not deleted; a partial image field is
    // searched as far as it goes.
    if (bytes.size() < kBgImage.offset) {
        return false;
    }
    return bytes.substr(kBgImage.offset, kBgImage.width).find(kDeletedMarker) !=
           std::string_view::npos;
}

// The text makes the same round trip as a field does: a 60-character name comes back cut to 50
// bytes and trimmed.
std::string AsStoredText(std::string_view text, std::size_t width) {
    return ReadText(FieldBytes(text, width));
}

std::int16_t FieldNumber(std::string_view text) {
    if (!IsWholeNumber(text)) {
        return 0;
    }
    // The value starts at 0, so it stays 0 when the conversion inside Step does not finish.
    std::int16_t value = 0;
    tabrix::rt::Step([&] { value = tabrix::rt::ToInt16(tabrix::rt::LeadingNumber(text)); });
    return value;
}

}  // namespace tabrix::tables
