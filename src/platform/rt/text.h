// Text rules: trimming, and case-insensitive comparison and search. Case folding covers the
// ASCII letters and the letters of Windows-1252 (Latin-1 "É"/"é", "Š"/"š", "Ÿ"/"ÿ" ...), on
// UTF-8 text; positions are byte offsets into the UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabrix::rt {

// Blanks (U+0020 only) removed from both ends, the start, or the end.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

// The lower-case form of one code point under the folding above.
char32_t FoldCase(char32_t cp);
// Upper- and lower-case forms of a whole text under the same folding.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Byte offset of the first match of `needle` at or after `from`, ignoring case; npos when none.
// An empty needle matches at `from` (when from <= size).
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// The text with each "%XX" escape (two hexadecimal digits of either case) replaced by its byte;
// a "%" not followed by two such digits stays as it is.
std::string PercentDecoded(std::string_view text);

}  // namespace tabrix::rt
