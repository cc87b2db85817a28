// Typed views of table elements: the table, row and cell interfaces of the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/page/collection.h"
#include "platform/page/element_view.h"

namespace tabrix::page {

class Table : public ElementView {
  public:
    // Throws rt::Error(kErrObjectRequired) for nullptr, kErrTypeMismatch for a non-TABLE.
    explicit Table(Element* element);

    // The rows of this table, whatever section they stand in: THEAD rows, then the rows of the
    // bodies (and rows straight in the table) in order, then TFOOT rows. Rows of tables nested
    // in cells are not among them.
    ElementCollection rows() const;

    std::string border() const { return get("border"); }
    std::string cellPadding() const { return get("cellpadding"); }
    std::string cellSpacing() const { return get("cellspacing"); }
    std::string background() const { return get("background"); }
    std::string bgColor() const { return get("bgcolor"); }
    std::string borderColor() const { return get("bordercolor"); }
    std::string borderColorLight() const { return get("bordercolorlight"); }
    std::string borderColorDark() const { return get("bordercolordark"); }

    void setBorder(std::int16_t value) const;
    void setCellPadding(std::int16_t value) const;
    void setCellSpacing(std::int16_t value) const;
    void setBackground(std::string_view value) const { put("background", value); }
    void setBgColor(std::string_view value) const { put("bgColor", value); }
    void setBorderColor(std::string_view value) const { put("borderColor", value); }
    void setBorderColorLight(std::string_view value) const { put("borderColorLight", value); }
    void setBorderColorDark(std::string_view value) const { put("borderColorDark", value); }
};

class TableRow : public ElementView {
  public:
    explicit TableRow(Element* element);  // a TR
    // The row's cells (TD and TH) in order.
    ElementCollection cells() const;
    std::string bgColor() const { return get("bgcolor"); }
    void setBgColor(std::string_view value) const { put("bgColor", value); }
};

class TableCell : public ElementView {
  public:
    explicit TableCell(Element* element);  // a TD or TH
    std::string bgColor() const { return get("bgcolor"); }
    std::string background() const { return get("background"); }
    void setBgColor(std::string_view value) const { put("bgColor", value); }
    void setBackground(std::string_view value) const { put("background", value); }
    std::string innerHTML() const;
};

}  // namespace tabrix::page
