// The number rules the dialogs share: reading the leading number of a text, writing a number as
// its shortest decimal text, and the checked 16- and 32-bit integer conversions and arithmetic
// (integers overflow with an error instead of wrapping; doubles round half to even).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix::rt {

// The leading number of a text: blanks, tabs and line feeds are skipped wherever they stand; an
// optional sign, digits with at most one ".", an optional exponent ("E" or "D", sign, digits),
// up to the first character that does not fit. "&H" or "&O" at the start read a hexadecimal or
// octal integer instead. A text without a number gives 0; a number too large for a double
// ("1E999") fails with Error(kErrOverflow).
double LeadingNumber(std::string_view text);

// The shortest decimal text of a number, "." as the decimal separator whatever the locale, no
// leading blank, no trailing zeros; at most 15 significant digits; exponent form ("1E+20",
// "1.5E-07") when the decimal exponent is 15 or more, or below -5.
std::string NumberToText(double value);

// Rounds to the nearest integer, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Conversions to 16- and 32-bit signed integers: round half to even, then throw
// Error(kErrOverflow) when the result does not fit (and for NaN).
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);

// 32-bit and 16-bit integer arithmetic that throws Error(kErrOverflow) instead of wrapping.
std::int32_t CheckedAdd(std::int32_t a, std::int32_t b);
std::int32_t CheckedSub(std::int32_t a, std::int32_t b);
std::int32_t CheckedMul(std::int32_t a, std::int32_t b);
std::int16_t CheckedAdd16(std::int16_t a, std::int16_t b);
std::int16_t CheckedSub16(std::int16_t a, std::int16_t b);
std::int16_t CheckedMul16(std::int16_t a, std::int16_t b);

// Upper-case hexadecimal: exactly two digits of a byte ("0A"), and the shortest digits of a
// 32-bit value as its unsigned bit pattern ("FF", "8000000F").
std::string HexByte(std::uint8_t byte);
std::string Hex(std::uint32_t value);

}  // namespace tabrix::rt
