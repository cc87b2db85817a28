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

}  // namespace

std::unique_ptr<Document> DocumentFromBytes(std::string_view bytes) {
    std::string encoding;
    bool mark = true;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = kUtf8;
        bytes.remove_prefix(3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        encoding = bytes[0] == '\xFE' ? kUtf16Be : kUtf16Le;
        bytes.remove_prefix(2);
    } else {
        mark = false;
        encoding = html_parser::DeclaredEncoding(bytes);
        if (encoding.empty()) {
            encoding = rt::IsValidUtf8(bytes) ? kUtf8 : kWindows1252;
        }
    }
    std::unique_ptr<Document> doc;
    if (encoding == kUtf8 && rt::IsValidUtf8(bytes)) {
        doc = Document::ParseValidUtf8(bytes);  // the bytes are the text: no copy
    } else {
        doc = Document::ParseValidUtf8(DecodeText(bytes, encoding));
    }
    doc->setEncoding(encoding);
    doc->setByteOrderMark(mark);
    return doc;
}

std::string DocumentToBytes(const Document& doc) {
    if (doc.encoding() == kUtf8) {
        // The serialisation is the bytes: written straight into them, the mark first.
        std::string bytes = doc.byteOrderMark() ? "\xEF\xBB\xBF" : "";
        doc.serializeTo(bytes);
        return bytes;
    }
    std::string text;
    if (const auto repertoire = RepertoireOf(doc.encoding())) {
        SerializeInnerFor(doc, *repertoire, text);
    } else {
        text = doc.serialize();
    }
    std::string bytes = EncodeText(text, doc.encoding());
    if (doc.byteOrderMark() && doc.encoding() == kUtf8) {
        bytes.insert(0, "\xEF\xBB\xBF");
    }
    return bytes;
}

}  // namespace tabrix::page
