// Page HTML as the editor meets it: the bytes of a page file opened (any encoding, any markup),
// saved, and opened again; the colours its start tags carry; and markup pasted at a place the input
// chooses, over a caret or over an element's content. The input is the page, then optionally a zero
// byte and the markup to paste, then the place as the last byte.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "colour/dialog/ColorSel.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/page_file.h"
#include "platform/page/selection.h"
#include "platform/page/text_range.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"

namespace {

// The bytes of a save, or nothing when the page holds a character its encoding cannot write
// where no character reference is read: that save is refused with a clear error.
std::optional<std::string> Save(const tabrix::page::Document& doc) {
    try {
        return tabrix::page::DocumentToBytes(doc);
    } catch (const tabrix::rt::Error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace page = tabrix::page;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view markup;
    unsigned place = 0;
    if (const std::size_t split = input.find('\0'); split != std::string_view::npos) {
        markup = input.substr(split + 1);
        input = input.substr(0, split);
        if (!markup.empty()) {
            place = static_cast<unsigned char>(markup.back());
            markup.remove_suffix(1);
        }
    }

    // Open, save, open the saved bytes and save again.
    auto doc = page::DocumentFromBytes(input);
    if (const auto saved = Save(*doc)) {
        auto reopened = page::DocumentFromBytes(*saved);
        (void)Save(*reopened);
    }

    // The colours the colour selection dialog gathers: "#" and at most six more characters,
    // never a character cut in two.
    for (const std::string& text : ColorSel::ColourTextsOf(*doc)) {
        if (text.empty() || text[0] != '#' || !tabrix::rt::IsValidUtf8(text) ||
            tabrix::rt::DecodeUtf8(text).size() > 7) {
            std::abort();
        }
    }

    // Paste at the chosen element: a caret at its start or end, or over its content.
    const auto all = doc->all();
    if (all.length() == 0) {
        return 0;
    }
    page::Element* target = all.item(static_cast<std::int32_t>(place % all.length()));
    try {
        switch ((place / 64) % 3) {
            case 0:
                doc->selection().setCaretIn(target, false);
                break;
            case 1:
                doc->selection().setCaretIn(target, true);
                break;
            default:
                doc->selection().selectContents(target);
                break;
        }
        doc->selection().createRange().pasteHTML(markup);
        (void)doc->selection().createRange().htmlText();
    } catch (const tabrix::rt::Error&) {
        // A place the page refuses (a control selection has no text range): a clear answer.
    }
    (void)Save(*doc);
    return 0;
}
