// A favourite table's file ("TableFavs/<name>.gmv") as "Insert Favourite Table" reads it: any
// bytes decoded from Windows-1252 and pasted into a page, which is then saved. A table written
// once, read back without its closing CR LF and written again, gives the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/page/document.h"
#include "platform/page/page_file.h"
#include "platform/page/selection.h"
#include "platform/page/text_range.h"
#include "platform/rt/cp1252.h"
#include "tables/stores/favourite_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace page = tabrix::page;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string html = tabrix::tables::DecodeFavouriteTableFile(bytes);
    if (!tabrix::rt::IsValidUtf8(html)) {
        std::abort();
    }
    // A file holds the HTML and its closing CR LF, which reading keeps.
    const std::string written = tabrix::tables::EncodeFavouriteTableFile(html);
    std::string again = tabrix::tables::DecodeFavouriteTableFile(written);
    if (again.size() < 2 || again.compare(again.size() - 2, 2, "\r\n") != 0) {
        std::abort();
    }
    again.resize(again.size() - 2);
    if (tabrix::tables::EncodeFavouriteTableFile(again) != written) {
        std::abort();
    }

    auto doc = page::Document::Parse("<html><body><P>before</P><P>after</P></body></html>");
    doc->selection().setCaretIn(doc->body(), true);
    doc->selection().createRange().pasteHTML(html);
    (void)page::DocumentToBytes(*doc);
    return 0;
}
