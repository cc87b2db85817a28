/*
 * Turns a page file's bytes into a Document and back. ReadingOf settles the encoding once. The
 * readers parse the bytes directly when they are already valid UTF-8 and otherwise decode them
 * with DecodeText first. Either way they record the encoding and mark on the document, so
 * DocumentToBytes writes in that same encoding.
 */
#include "platform/page/page_file.h"

#include "platform/page/html_parser.h"
#include "platform/page/serializer.h"
#include "platform/rt/cp1252.h"

namespace tabrix::page {

namespace {

constexpr std::string_view kUtf8 = "utf-8";
constexpr std::string_view kWindows1252 = "windows-1252";
constexpr std::string_view kUtf16Le = "utf-16le";
constexpr std::string_view kUtf16Be = "utf-16be";

// How a page's bytes are read: their encoding, whether they begin with a byte order mark (and
// how many bytes it takes), and whether they are UTF-8 text as they stand.
struct Reading {
    std::string encoding;
    bool mark = false;
    std::size_t skip = 0;
    bool textAsItStands = false;
};

Reading ReadingOf(std::string_view bytes) {
    Reading r;
    // A byte order mark wins over a declared charset: FE FF gives utf-16be with 2 bytes skipped,
    // EF BB BF gives utf-8 with 3.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        r = {std::string(kUtf8), true, 3, false};
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        r = {std::string(bytes[0] == '\xFE' ? kUtf16Be : kUtf16Le), true, 2, false};
    } else {
        r.encoding = html_parser::DeclaredEncoding(bytes);
        if (r.encoding.empty()) {
            r.textAsItStands = rt::IsValidUtf8(bytes);
            r.encoding = r.textAsItStands ? kUtf8 : kWindows1252;
            return r;
        }
    }
    // A marked or declared UTF-8 page that is not valid goes through DecodeText, whose repair
    // keeps its bad bytes as Windows-1252 characters.
    r.textAsItStands = r.encoding == kUtf8 && rt::IsValidUtf8(bytes.substr(r.skip));
    return r;
}

std::unique_ptr<Document> Read(std::string&& text, const Reading& r) {
    auto doc = std::make_unique<Document>();
    html_parser::ParseDocument(*doc, std::move(text));
    doc->setEncoding(r.encoding);
    doc->setByteOrderMark(r.mark);
    return doc;
}

}  // namespace

std::unique_ptr<Document> DocumentFromBytes(std::string_view bytes) {
    const Reading r = ReadingOf(bytes);
    bytes.remove_prefix(r.skip);
    if (r.textAsItStands) {
        auto doc = std::make_unique<Document>();
        html_parser::ParseDocument(*doc, bytes);  // the bytes are the text: no copy
        doc->setEncoding(r.encoding);
        doc->setByteOrderMark(r.mark);
        return doc;
    }
    return Read(DecodeText(bytes, r.encoding), r);
}

std::unique_ptr<Document> DocumentFromFileBytes(std::string bytes) {
    const Reading r = ReadingOf(bytes);
    std::string text;
    if (r.textAsItStands) {
        // Erased in place and then moved, so no second buffer is made.
        bytes.erase(0, r.skip);
        text = std::move(bytes);
    } else {
        text = DecodeText(std::string_view(bytes).substr(r.skip), r.encoding);
        // Swapping with an empty string frees the buffer, which clear would keep, before the parse
        // begins.
        std::string().swap(bytes);
    }
    return Read(std::move(text), r);
}

std::string DocumentToBytes(const Document& doc) {
    if (doc.encoding() == kUtf8) {
        // The serialisation is the bytes: written straight into them, the mark first.
        std::string bytes = doc.byteOrderMark() ? "\xEF\xBB\xBF" : "";
        doc.serializeTo(bytes);
        return bytes;
    }
    std::string text;
    // The repertoire lets the serialiser write characters the encoding lacks in another form; with
    // none (UTF-16, unknown names) it serialises plainly, and UTF-16 output gets its mark from
    // EncodeText whatever byteOrderMark says.
    if (const auto repertoire = RepertoireOf(doc.encoding())) {
        SerializeInnerFor(doc, *repertoire, text);
    } else {
        text = doc.serialize();
    }
    // Throws for a character still outside the encoding, so no bytes are returned.
    std::string bytes = EncodeText(text, doc.encoding());
    if (doc.byteOrderMark() && doc.encoding() == kUtf8) {
        bytes.insert(0, "\xEF\xBB\xBF");
    }
    return bytes;
}

}  // namespace tabrix::page
