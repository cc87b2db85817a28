// Windows-1252, the system's "ANSI code page", to and from the program's UTF-8 text.
//
// All 256 byte values decode; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) decode to the C1 controls of the same number, so every byte round-trips. Encoding a
// character the code page cannot hold is reported to the caller, who decides what to write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::rt {

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte that holds a code point, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> CodePointToCp1252(char32_t cp);

// Bytes of Windows-1252 text as UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes. Each character the code page cannot hold is handed to
// `unmappable`, which appends what it wants written in its place to the output.
std::string Utf8ToCp1252(std::string_view utf8,
                         const std::function<void(char32_t cp, std::string& out)>& unmappable);
// As above, failing (nothing returned) at the first character the code page cannot hold.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8);
// As above, writing "?" for every character the code page cannot hold.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// UTF-8 decoding and encoding. Malformed sequences decode as U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view utf8);
// The character of the sequence at `pos`, `pos` moved past it (one byte for a malformed one).
char32_t NextUtf8(std::string_view utf8, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tabrix::rt
