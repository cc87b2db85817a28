/*
 * Case mapping and comparison of UTF-8 text under one folding of ASCII and Windows-1252 letters,
 * plus blank trimming and percent decoding. ToUpper and the non-ASCII path of ToLower run
 * MapChars, which keeps a mapped character only when its encoding is as long as the bytes it
 * replaces. The result therefore has the input's byte length, which EqualsNoCase and FindNoCase
 * rely on.
 */
#include "platform/rt/text.h"

#include "platform/rt/cp1252.h"

namespace tabrix::rt {
namespace {

// The upper-case inverse of FoldCase: ASCII letters and 0xE0 to 0xFE (except 0xF7) move down by
// 0x20; 0xFF lies outside that range and reaches 0x0178 through the switch.
char32_t UpperOf(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') {
        return cp - 0x20;
    }
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) {
        return cp - 0x20;
    }
    switch (cp) {
        case 0x0161:
            return 0x0160;
        case 0x0153:
            return 0x0152;
        case 0x017E:
            return 0x017D;
        case 0x00FF:
            return 0x0178;
        default:
            return cp;
    }
}

// Maps every character through `map`, keeping the byte length of the text: each case pair of
// the folding has the same UTF-8 length, and bytes that are not well-formed UTF-8 are copied as
// they stand. Byte offsets into the result are therefore offsets into the original.
template <class Map>
std::string MapChars(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            ++pos;
            continue;
        }
        // The length comes from the lead byte alone: 0xC3 gives 2. A lone continuation byte counts
        // as 1, and a sequence cut off by the end shrinks to 1, so pos always advances and never
        // passes the end.
        std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (pos + len > text.size()) {
            len = 1;
        }
        const std::string_view seq = text.substr(pos, len);
        const std::u32string cps = DecodeUtf8(seq);
        std::string mapped;
        // Only a single decoded code point is mapped; U+FFFD marks a sequence that did not decode,
        // and its bytes are copied unchanged.
        if (cps.size() == 1 && cps[0] != 0xFFFD) {
            AppendUtf8(mapped, map(cps[0]));
        }
        // A mapping of another encoding length would shift later offsets, so the original bytes
        // are kept instead: "é" (C3 A9) becomes "É" (C3 89), two bytes for two.
        out += mapped.size() == len ? mapped : std::string(seq);
        pos += len;
    }
    return out;
}

}  // namespace

std::string Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string TrimStart(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimEnd(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

char32_t FoldCase(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') {
        return cp + 0x20;
    }
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
        return cp + 0x20;
    }
    switch (cp) {
        case 0x0160:
            return 0x0161;
        case 0x0152:
            return 0x0153;
        case 0x017D:
            return 0x017E;
        case 0x0178:
            return 0x00FF;
        default:
            return cp;
    }
}

std::string ToUpper(std::string_view text) {
    return MapChars(text, UpperOf);
}
// ASCII letters are lowered in place; the first byte at or above 0x80 drops that work and maps the
// whole text again through MapChars.
std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return MapChars(text, FoldCase);
        }
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 0x20);
        }
    }
    return out;
}

// Unequal byte lengths can return false at once, because folding never changes a text's byte
// length.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Names and keys are nearly always ASCII: compared in place, without folding copies.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            return ToLower(a) == ToLower(b);
        }
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
        if (lower(x) != lower(y)) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Both sides are lowered in full; since ToLower keeps byte lengths, an offset found in the lowered
// haystack is the same offset in the original.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size()) {
        return std::string_view::npos;
    }
    return ToLower(haystack).find(ToLower(needle), from);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}
}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test makes sure both digit bytes exist: "%41" at the very end still decodes, "%4"
        // does not.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            if (low >= 0) {
                // "%41" gives 4 * 16 + 1 = 65. Skipping the digits means a decoded byte is never
                // read again as the start of another escape.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace tabrix::rt
