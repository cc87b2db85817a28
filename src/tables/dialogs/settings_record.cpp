/*
 * Copies the Insert Table dialog's settings field by field into a favourite-table record and back.
 * Sizes and counts are held as text in the settings and as numbers in the record.
 */
#include "tables/dialogs/settings_record.h"

#include <string>

namespace tabrix::tables {

FavTableRecord RecordFromSettings(const TableSettings& s, std::string_view name) {
    FavTableRecord r;
    r.Name = std::string(name);
    r.TableAlign = s.TableAlign;
    // The record keeps the percent flag as -1 for true and 0 for false.
    r.WidthPercent = s.WidthPercent ? -1 : 0;
    r.Width = FieldNumber(s.Width);
    r.Rows = FieldNumber(s.Rows);
    r.Columns = FieldNumber(s.Columns);
    r.CellSpacing = FieldNumber(s.CellSpacing);
    r.CellPadding = FieldNumber(s.CellPadding);
    r.CellVAlign = s.CellVAlign;
    r.CellHAlign = s.CellHAlign;
    r.BgColor = s.BgColor;
    r.Border = FieldNumber(s.Border);
    r.BorderColor = s.BorderColor;
    r.BorderColorLight = s.BorderColorLight;
    r.BorderColorDark = s.BorderColorDark;
    return r;
}

void LoadRecordIntoSettings(const FavTableRecord& r, TableSettings& s) {
    s.TableAlign = r.TableAlign;
    s.Width = std::to_string(r.Width);
    // Only -1 reads as percent. Any other stored value, such as 1, reads as not percent.
    s.WidthPercent = r.WidthPercent == -1;
    s.Rows = std::to_string(r.Rows);
    s.Columns = std::to_string(r.Columns);
    s.CellSpacing = std::to_string(r.CellSpacing);
    s.CellPadding = std::to_string(r.CellPadding);
    s.CellVAlign = r.CellVAlign;
    s.CellHAlign = r.CellHAlign;
    // An unset image becomes an empty field, which clears any picture the dialog held.
    s.BgImage = r.BgImage.value_or("");
    s.BgColor = r.BgColor;
    s.Border = std::to_string(r.Border);
    s.BorderColor = r.BorderColor;
    s.BorderColorLight = r.BorderColorLight;
    s.BorderColorDark = r.BorderColorDark;
}

}  // namespace tabrix::tables
