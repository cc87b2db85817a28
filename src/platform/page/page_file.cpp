#include "platform/page/page_file.h"

#include <unordered_map>

#include "platform/page/html_parser.h"
#include "platform/page/page_encoding.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/text.h"

namespace tabrix::page {

namespace {

constexpr std::string_view kUtf8 = "utf-8";
constexpr std::string_view kWindows1252 = "windows-1252";
constexpr std::string_view kUtf16Le = "utf-16le";
constexpr std::string_view kUtf16Be = "utf-16be";

void AppendReference(char32_t cp, std::string& out) {
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(cp));
    out += ';';
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
        }
        rt::AppendUtf8(out, cp);
    }
    if (i < bytes.size()) {
        rt::AppendUtf8(out, rt::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
    }
    return out;
}

std::string EncodeUtf16(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (char32_t cp : rt::DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

// Text in an encoding the parser library decodes: single-byte encodings through the table of
// their bytes, others as ASCII with a reference for every other character.
std::string EncodeLegacy(std::string_view utf8, std::string_view encoding) {
    std::unordered_map<char32_t, char> bytes;
    if (const auto table = html_parser::SingleByteTable(encoding)) {
        for (unsigned b = 0x80; b < 256; ++b) {
            bytes.emplace((*table)[b], static_cast<char>(b));
        }
    }
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : rt::DecodeUtf8(utf8)) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (auto it = bytes.find(cp); it != bytes.end()) {
            out += it->second;
        } else {
            AppendReference(cp, out);
        }
    }
    return out;
}

}  // namespace

std::string DecodeText(std::string_view bytes, std::string_view encoding) {
    if (encoding == kUtf8) {
        return RepairUtf8(bytes);
    }
    if (encoding == kWindows1252) {
        return rt::Cp1252ToUtf8(bytes);
    }
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        return DecodeUtf16(bytes, encoding == kUtf16Be);
    }
    if (auto text = html_parser::DecodeBytes(encoding, bytes)) {
        return *std::move(text);
    }
    return RepairUtf8(bytes);
}

std::string EncodeText(std::string_view utf8, std::string_view encoding) {
    if (encoding == kUtf8) {
        return std::string(utf8);
    }
    if (encoding == kWindows1252) {
        return rt::Utf8ToCp1252(utf8, AppendReference);
    }
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        return EncodeUtf16(utf8, encoding == kUtf16Be);
    }
    return EncodeLegacy(utf8, encoding);
}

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
    auto doc = Document::Parse(DecodeText(bytes, encoding));
    doc->setEncoding(encoding);
    doc->setByteOrderMark(mark);
    return doc;
}

std::string DocumentToBytes(const Document& doc) {
    std::string bytes = EncodeText(doc.serialize(), doc.encoding());
    if (doc.byteOrderMark() && doc.encoding() == kUtf8) {
        bytes.insert(0, "\xEF\xBB\xBF");
    }
    return bytes;
}

}  // namespace tabrix::page
