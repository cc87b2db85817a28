/*
 * Converts a page's bytes to UTF-8 text and back for each encoding name, and reports which
 * characters an encoding can hold. DecodeText and EncodeText try the name against Windows-1252,
 * UTF-16, the multi-byte encodings and the parser's single-byte tables in turn, and treat UTF-8
 * and any unknown name as UTF-8. Reading never fails: a byte that does not decode becomes its
 * Windows-1252 character. Writing throws an rt::Error naming the first character the encoding
 * lacks, and RepertoireOf lets the serialiser know those characters beforehand.
 */
#include "platform/page/page_encoding.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/page/html_parser.h"
#include "platform/page/multibyte_encoding.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"

namespace tabrix::page {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // The bounds on the second byte reject overlong forms (C0, C1, E0 80-9F, F0 80-8F), UTF-16
    // surrogates (ED A0-BF) and values past U+10FFFF (F4 90-BF, F5-FF); every later byte must be
    // 80-BF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is ill-formed, so its lead byte is repaired on
    // its own.
    if (i + len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
            return 0;
        }
    }
    return len;
}

}  // namespace

// For "a\xE9b", E9 leads a three-byte sequence the input is too short for, so "a" is copied, E9
// becomes é (C3 A9) and "b" follows.
std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    std::size_t run = 0;
    while (i < bytes.size()) {
        const std::size_t len = Utf8SequenceAt(bytes, i);
        if (len) {
            i += len;
            continue;
        }
        // `run` marks the start of the valid bytes not yet copied; out is built only once a bad
        // byte is seen.
        if (out.empty()) {
            out.reserve(bytes.size() + 16);
        }
        out.append(bytes.data() + run, i - run);
        rt::AppendUtf8(out, rt::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
        ++i;
        run = i;
    }
    // run is still 0 only when no byte needed repair, and the input is returned as a single copy.
    if (run == 0) {
        return std::string(bytes);
    }
    out.append(bytes.data() + run, bytes.size() - run);
    return out;
}

namespace {

constexpr std::string_view kUtf8 = "utf-8";
constexpr std::string_view kWindows1252 = "windows-1252";
constexpr std::string_view kUtf16Le = "utf-16le";
constexpr std::string_view kUtf16Be = "utf-16be";

// At least four hex digits: 0x20AC gives "U+20AC", 0x1F600 gives "U+1F600".
std::string CodeText(char32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return code;
}

[[noreturn]] void CannotHold(std::string_view encoding, char32_t cp) {
    throw rt::Error(rt::kErrInvalidCall,
                    std::string(encoding) + " cannot hold the character " + CodeText(cp));
}

// The characters of a single-byte encoding's bytes 0x80 to 0xFF (U+FFFD: left undefined).
using HighHalf = std::array<char32_t, 128>;

std::optional<HighHalf> SingleByteHighHalf(std::string_view encoding) {
    // nullopt when the parser has no table for the name; the upper half is copied on every call.
    const auto table = html_parser::SingleByteTable(encoding);
    if (!table) {
        return std::nullopt;
    }
    HighHalf high{};
    for (unsigned b = 0x80; b < 256; ++b) {
        high[b - 0x80] = (*table)[b];
    }
    return high;
}

// The byte of each character a single-byte encoding defines above ASCII.
std::unordered_map<char32_t, char> BytesOf(const HighHalf& high) {
    std::unordered_map<char32_t, char> bytes;
    for (unsigned b = 0x80; b < 256; ++b) {
        if (high[b - 0x80] != 0xFFFD) {
            // emplace keeps the first entry, so a character listed at two bytes is written as the
            // lower byte.
            bytes.emplace(high[b - 0x80], static_cast<char>(b));
        }
    }
    return bytes;
}

std::string DecodeSingleByte(const HighHalf& high, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            const char32_t cp = high[b - 0x80];
            // An undefined high byte becomes its Windows-1252 character, as in RepairUtf8, so
            // nothing is dropped.
            rt::AppendUtf8(out, cp == 0xFFFD ? rt::Cp1252ToCodePoint(b) : cp);
        }
    }
    return out;
}

std::string EncodeSingleByte(std::string_view encoding, const HighHalf& high,
                             std::string_view utf8) {
    const auto bytes = BytesOf(high);
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out += utf8[pos++];
            continue;
        }
        const char32_t cp = rt::NextUtf8(utf8, pos);
        const auto it = bytes.find(cp);
        // Throws at the first character with no byte, so no partial text is ever returned.
        if (it == bytes.end()) {
            CannotHold(encoding, cp);
        }
        out += it->second;
    }
    return out;
}

// Expects the bytes after the byte order mark. The guard i + 3 < size makes sure the low unit's
// two bytes exist; D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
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
        // A low surrogate alone, or a high one with no low after it, becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
        }
        rt::AppendUtf8(out, cp);
    }
    // An odd last byte has no partner and is read as its Windows-1252 character.
    if (i < bytes.size()) {
        rt::AppendUtf8(out, rt::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
    }
    return out;
}

std::string EncodeUtf16(std::string_view utf8, bool bigEndian) {
    // The mark for the chosen order is always written first.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (char32_t cp : rt::DecodeUtf8(utf8)) {
        if (cp >= 0x10000) {
            // U+1F600 gives 0xF600 past 0x10000: 0xF600 >> 10 = 0x3D makes D83D, and 0xF600 &
            // 0x3FF = 0x200 makes DE00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

class Windows1252Repertoire final : public CharacterRepertoire {
  public:
    std::string_view encodingName() const override { return kWindows1252; }
    bool holds(char32_t cp) const override { return rt::CodePointToCp1252(cp).has_value(); }
};

class SingleByteRepertoire final : public CharacterRepertoire {
  public:
    SingleByteRepertoire(std::string_view encoding, const HighHalf& high)
        : encoding_(encoding), bytes_(BytesOf(high)) {}
    std::string_view encodingName() const override { return encoding_; }
    // ASCII is held without a lookup; above it, only the characters some byte decodes to.
    bool holds(char32_t cp) const override { return cp < 0x80 || bytes_.count(cp) != 0; }

  private:
    std::string encoding_;
    std::unordered_map<char32_t, char> bytes_;
};

class MultiByteRepertoire final : public CharacterRepertoire {
  public:
    explicit MultiByteRepertoire(const MultiByteEncoding& encoding) : encoding_(encoding) {}
    std::string_view encodingName() const override { return encoding_.name(); }
    bool holds(char32_t cp) const override { return encoding_.holds(cp); }

  private:
    // A reference, so the encoding must outlive this repertoire.
    const MultiByteEncoding& encoding_;
};

}  // namespace

std::string DecodeText(std::string_view bytes, std::string_view encoding) {
    if (encoding == kWindows1252) {
        return rt::Cp1252ToUtf8(bytes);
    }
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        return DecodeUtf16(bytes, encoding == kUtf16Be);
    }
    if (const MultiByteEncoding* m = MultiByteEncoding::Named(encoding)) {
        return m->decode(bytes);
    }
    // Checking for "utf-8" keeps UTF-8 out of the single-byte tables; UTF-8 and unknown names both
    // end in RepairUtf8.
    if (encoding != kUtf8) {
        if (const auto high = SingleByteHighHalf(encoding)) {
            return DecodeSingleByte(*high, bytes);
        }
    }
    return RepairUtf8(bytes);
}

std::unique_ptr<CharacterRepertoire> RepertoireOf(std::string_view encoding) {
    if (encoding == kWindows1252) {
        return std::make_unique<Windows1252Repertoire>();
    }
    if (encoding == kUtf8 || encoding == kUtf16Le || encoding == kUtf16Be) {
        // nullptr tells the serialiser that no character needs to be written another way.
        return nullptr;
    }
    if (const MultiByteEncoding* m = MultiByteEncoding::Named(encoding)) {
        return std::make_unique<MultiByteRepertoire>(*m);
    }
    if (const auto high = SingleByteHighHalf(encoding)) {
        return std::make_unique<SingleByteRepertoire>(encoding, *high);
    }
    return nullptr;
}

std::string EncodeText(std::string_view utf8, std::string_view encoding) {
    if (encoding == kWindows1252) {
        return rt::Utf8ToCp1252(utf8,
                                [](char32_t cp, std::string&) { CannotHold(kWindows1252, cp); });
    }
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        return EncodeUtf16(utf8, encoding == kUtf16Be);
    }
    if (const MultiByteEncoding* m = MultiByteEncoding::Named(encoding)) {
        MultiByteEncoding::Encoded e = m->encode(utf8);
        // The multi-byte encoder stops at the first unheld character; it is raised as the same
        // error the other encodings give.
        if (e.unheld) {
            CannotHold(encoding, *e.unheld);
        }
        return std::move(e.bytes);
    }
    if (encoding != kUtf8) {
        if (const auto high = SingleByteHighHalf(encoding)) {
            return EncodeSingleByte(encoding, *high, utf8);
        }
    }
    // Reached for UTF-8 and for unknown names, which return the text unchanged.
    return std::string(utf8);
}

}  // namespace tabrix::page
