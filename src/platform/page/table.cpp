/*
 * Typed views over TABLE, TR and TD/TH elements. Each constructor hands ElementView the tag names
 * it accepts and a name for the kind of element, and the getters and setters read and write
 * attributes through get and put. rows reads only the table's direct children and the direct
 * children of its sections, and keeps header, body and footer rows apart until the end.
 */
#include "platform/page/table.h"

#include <vector>

#include "platform/page/element.h"
#include "platform/rt/error.h"

namespace tabrix::page {

Table::Table(Element* element) : ElementView(element, {"table"}, "table") {}

ElementCollection Table::rows() const {
    std::vector<Element*> head;
    std::vector<Element*> bodies;
    std::vector<Element*> foot;
    // Only direct TR children of a section are taken, so rows of tables nested in cells never
    // appear.
    const auto addRows = [](const Element* section, std::vector<Element*>& into) {
        for (Node* n = section->firstChild(); n; n = n->nextSibling()) {
            if (Element* r = n->asElement(); r && r->is("tr")) {
                into.push_back(r);
            }
        }
    };
    for (Node* n = element()->firstChild(); n; n = n->nextSibling()) {
        Element* e = n->asElement();
        if (!e) {
            continue;
        }
        // A TR standing straight in the table joins the body rows in document order. For example,
        // children TR a, THEAD(TR h), TBODY(TR b) give h, a, b.
        if (e->is("tr")) {
            bodies.push_back(e);
        } else if (e->is("thead")) {
            addRows(e, head);
        } else if (e->is("tbody")) {
            addRows(e, bodies);
        } else if (e->is("tfoot")) {
            addRows(e, foot);
        }
    }
    // Joining after the walk puts head rows first and foot rows last, whatever order the sections
    // stand in.
    head.insert(head.end(), bodies.begin(), bodies.end());
    head.insert(head.end(), foot.begin(), foot.end());
    return ElementCollection(std::move(head));
}

void Table::setBorder(std::int16_t value) const {
    put("border", std::to_string(value));
}

void Table::setCellPadding(std::int16_t value) const {
    put("cellPadding", std::to_string(value));
}

void Table::setCellSpacing(std::int16_t value) const {
    put("cellSpacing", std::to_string(value));
}

TableRow::TableRow(Element* element) : ElementView(element, {"tr"}, "table row") {}

ElementCollection TableRow::cells() const {
    std::vector<Element*> cells;
    for (Node* n = element()->firstChild(); n; n = n->nextSibling()) {
        if (Element* c = n->asElement(); c && (c->is("td") || c->is("th"))) {
            cells.push_back(c);
        }
    }
    return ElementCollection(std::move(cells));
}

TableCell::TableCell(Element* element) : ElementView(element, {"td", "th"}, "table cell") {}

std::string TableCell::innerHTML() const {
    return element()->innerHTML();
}

}  // namespace tabrix::page
