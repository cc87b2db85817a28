/*
 * Converts between Windows-1252 bytes and UTF-8 text, and decodes and encodes UTF-8 on its own.
 * Every UTF-8 reader goes through DecodeOne, which checks length, continuation bytes, overlong
 * forms, surrogates and the U+10FFFF ceiling. The Windows-1252 side maps bytes 0x80 to 0x9F
 * through the 32-entry table and passes every other byte through as the same code point.
 */
#include "platform/rt/cp1252.h"

#include <array>

namespace tabrix::rt {
namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1. The five undefined bytes keep their C1
// control so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at `pos`; advances `pos`. A malformed byte yields U+FFFD and
// advances by one, so decoding always makes progress.
char32_t DecodeOne(std::string_view s, std::size_t& pos, bool& ok) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    ok = true;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 fall to the error branch, since every sequence they begin is
    // overlong; 0xF5 and above would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ok = false;
        ++pos;
        return 0xFFFD;
    }
    // The sequence needs bytes up to index pos + extra, so this rejects a truncated one, such as a
    // lone 0xC3 at the end of the text.
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {
        ok = false;
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ok = false;
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Example: C3 A9 builds (0x03 << 6) | 0x29 = 0xE9, at least 0x80, so it passes; E0 80 80
    // builds 0, below 0x800, and is rejected as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        // Byte 0x85 reads entry 5; CodePointToCp1252 inverts this by returning 0x80 plus the index
        // where it finds the code point.
        return kHighControls[byte - 0x80];
    }
    return byte;
}

std::optional<unsigned char> CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    // A linear scan of the 32 entries; a code point from 0x80 to 0x9F reaches here too and maps
    // only where the table holds it.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a reservation; bytes from 0x80 up take two or three UTF-8 bytes, and the string grows
    // past it as needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8,
                         const std::function<void(char32_t cp, std::string& out)>& unmappable) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++pos;
            continue;
        }
        bool ok = true;
        const char32_t cp = DecodeOne(utf8, pos, ok);
        if (const auto byte = CodePointToCp1252(cp); byte && ok) {
            out.push_back(static_cast<char>(*byte));
        } else {
            unmappable(cp, out);
        }
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8) {
    bool lossless = true;
    // The callback writes nothing and only records the loss; conversion still runs to the end, and
    // any loss discards the whole result.
    std::string out = Utf8ToCp1252(utf8, [&](char32_t, std::string&) { lossless = false; });
    if (!lossless) {
        return std::nullopt;
    }
    return out;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
    return Utf8ToCp1252(utf8, [](char32_t, std::string& out) { out.push_back('?'); });
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each decoded character consumes at least one byte, so the byte count bounds the result's
    // length.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    bool ok = true;
    while (pos < utf8.size()) {
        out.push_back(DecodeOne(utf8, pos, ok));
    }
    return out;
}

// pos must be below utf8.size(), since DecodeOne reads s[pos] before any check.
char32_t NextUtf8(std::string_view utf8, std::size_t& pos) {
    bool ok = true;
    return DecodeOne(utf8, pos, ok);
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF cannot be encoded, so they become U+FFFD's three bytes.
    // Example: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    bool ok = true;
    while (pos < bytes.size()) {
        // Stops at the first malformed byte; empty input counts as valid.
        DecodeOne(bytes, pos, ok);
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace tabrix::rt
