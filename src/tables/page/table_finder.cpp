/*
 * Finds the table at the cursor. EnclosingTable climbs parent links from a starting element to the
 * nearest TABLE, giving up at BODY. FindTableAtCursor applies it to the host page's active element
 * and fills the result only on success.
 */
#include "tables/page/table_finder.h"

#include "addin/shared/AModule.h"
#include "platform/rt/error.h"

namespace tabrix::tables {

using tabrix::page::Element;

Element* EnclosingTable(Element* start) {
    for (Element* e = start; e != nullptr; e = e->parentElement()) {
        if (e->is("table")) {
            return e;
        }
        // Tested after the TABLE check, so the walk stops at BODY without looking any higher.
        if (e->is("body")) {
            return nullptr;
        }
    }
    return nullptr;
}

TableAtCursor FindTableAtCursor() {
    TableAtCursor found;
    tabrix::rt::Step([&] {
        // The add-in's own host is used first, falling back to the global application.
        auto app = AModule::HostApp ? AModule::HostApp : AModule::HostGlobalApp();
        auto page = app->PageDocument();
        if (Element* table = EnclosingTable(page->activeElement())) {
            found.TableFound = true;
            found.Table = table;
            // The page is kept only when a table was found, so that table's document stays held
            // for the caller.
            found.Page = std::move(page);
        }
    });
    return found;
}

}  // namespace tabrix::tables
