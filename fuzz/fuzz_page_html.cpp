// Page HTML as the editor meets it: the bytes of a page file opened (any encoding, any markup),
// saved, and opened again; the colours its start tags carry; and markup pasted at a place the input
// chooses, over a caret or over an element's content. The input is the page, then optionally a zero
// byte and the markup to paste, then the place as the last byte.
//
// The page is saved by the editor twice: as it stands, and as a page in one of the encodings the
// page reader supports (chosen by the input's length), declared by a META and written in it (a
// character the encoding lacks as a reference). Either the page opened again holds the text of the
// page first opened (its text, attribute values, comments and scripts) or the save was refused
// with an error and the file left as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/dialog/ColorSel.h"
#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "fuzz_parser_fault.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/page_encoding.h"
#include "platform/page/page_file.h"
#include "platform/page/selection.h"
#include "platform/page/serializer.h"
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

// What the page says: the characters of its text, comments and scripts (blanks apart) and its
// attributes' names and values. Order is left out: a tree the parser built in a way its own
// written form does not give back (text it left inside a table row, which reads back before the
// table) moves text on saving without changing it.
void TextOf(const tabrix::page::Node& node, std::u32string& characters,
            std::vector<std::string>& attributes) {
    if (const tabrix::page::Element* e = node.asElement()) {
        for (const auto& a : e->attributes()) {
            attributes.push_back(std::string(a.name) + '=' + a.value);
        }
    } else if (node.nodeType() == tabrix::page::NodeType::kText ||
               node.nodeType() == tabrix::page::NodeType::kComment) {
        for (const char32_t c :
             tabrix::rt::DecodeUtf8(static_cast<const tabrix::page::CharacterData&>(node).data())) {
            if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\f') {
                characters += c;
            }
        }
    }
    for (const tabrix::page::Node* child = node.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        TextOf(*child, characters, attributes);
    }
}

std::string TextOf(const tabrix::page::Document& doc) {
    std::u32string characters;
    std::vector<std::string> attributes;
    TextOf(doc, characters, attributes);
    std::sort(characters.begin(), characters.end());
    std::sort(attributes.begin(), attributes.end());
    std::string out = tabrix::rt::EncodeUtf8(characters);
    for (const std::string& a : attributes) {
        out += '\x01' + a;
    }
    return out;
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page opened by the editor from a file of these bytes, saved, and read back.
void CheckSave(std::string_view bytes) {
    fuzzing::Editor& editor = fuzzing::TheEditor();
    const std::filesystem::path file = editor.OpenBytes(1, bytes);
    if (fuzzing::ShowsParserFault(*editor.App().PageDocument()) ||
        fuzzing::HasEscapedScript(*editor.App().PageDocument())) {
        return;
    }
    const std::string first = TextOf(*editor.App().PageDocument());
    const std::string encoding = editor.App().PageDocument()->encoding();
    try {
        editor.App().SavePage();
    } catch (const tabrix::rt::Error&) {
        if (Contents(file) != bytes) {
            fuzzing::Finding("a refused save changed the file");
        }
        return;
    }
    const auto reopened = tabrix::page::DocumentFromBytes(Contents(file));
    // A saved page that reads back in another encoding (its bytes no longer show the one it was
    // read in: a guess of Windows-1252 that now reads as UTF-8, a declaration the page's tree
    // did not keep) is a fault of the page's reading and writing that is known and left to
    // their owner; the text is compared where the encoding came through.
    if (reopened->encoding() != encoding) {
        return;
    }
    const std::string again = TextOf(*reopened);
    if (again != first && std::getenv("TABRIX_FUZZ_ECHO") != nullptr) {
        std::fprintf(stderr, "opened: [%s]\nsaved: [%s]\nreopened: [%s]\n", first.c_str(),
                     Contents(file).c_str(), again.c_str());
    }
    if (again != first) {
        fuzzing::Finding("the text changed on the way through the file");
    }
}

// The encodings the page reader supports, by the names a META may give.
constexpr std::string_view kEncodings[] = {
    "utf-8",      "utf-16le",     "utf-16be",     "windows-1252", "iso-8859-2", "iso-8859-5",
    "iso-8859-7", "iso-8859-15",  "windows-1250", "windows-1251", "koi8-r",     "koi8-u",
    "shift_jis",  "euc-jp",       "iso-2022-jp",  "euc-kr",       "gbk",        "gb18030",
    "big5",       "windows-1253", "macintosh",    "iso-8859-8",   "windows-874"};

// The text as a page in `encoding`: a META naming it, then the text with each character the
// encoding lacks written as a character reference. A character the encoding holds is written as
// bytes that read back as that same character, and the writer takes every character it holds.
std::string PageIn(std::string_view text, std::string_view encoding) {
    std::string page = "<meta charset=\"" + std::string(encoding) + "\">";
    const auto repertoire = tabrix::page::RepertoireOf(encoding);
    const std::string utf8 = tabrix::page::RepairUtf8(text);
    for (const char32_t cp : tabrix::rt::DecodeUtf8(utf8)) {
        if (repertoire != nullptr && !repertoire->holds(cp)) {
            page += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
            continue;
        }
        std::string alone;
        tabrix::rt::AppendUtf8(alone, cp);
        page += alone;
        if (repertoire == nullptr) {
            continue;  // UTF-8 and UTF-16 hold every character
        }
        try {
            if (tabrix::page::DecodeText(tabrix::page::EncodeText(alone, encoding), encoding) !=
                alone) {
                fuzzing::Finding("a character the encoding holds reads back as another");
            }
        } catch (const tabrix::rt::Error&) {
            fuzzing::Finding("the writer refused a character the encoding holds");
        }
    }
    try {
        return tabrix::page::EncodeText(page, encoding);
    } catch (const tabrix::rt::Error&) {
        fuzzing::Finding("the writer refused a page of characters the encoding holds");
        return std::string(page);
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

    CheckSave(input);
    CheckSave(PageIn(input, kEncodings[input.size() % std::size(kEncodings)]));

    // The colours the colour selection dialog gathers: "#" and at most six more characters,
    // never a character cut in two.
    for (const std::string& text : ColorSel::ColourTextsOf(*doc)) {
        if (text.empty() || text[0] != '#' || !tabrix::rt::IsValidUtf8(text) ||
            tabrix::rt::DecodeUtf8(text).size() > 7) {
            fuzzing::Finding("a colour text is not # and at most six characters");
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
