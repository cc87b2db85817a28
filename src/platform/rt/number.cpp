/*
 * Converts between text and doubles and checks integer arithmetic, throwing an rt::Error of
 * kErrOverflow when a result leaves its range. LeadingNumber reads the number at the start of a
 * text, with &H and &O prefixes and E or D exponents. NumberToText writes fifteen significant
 * digits at most, in an E form for large or small exponents. ToInt16 and ToInt32 round half to
 * even before their range check, and the Checked functions compute in long long so the exact
 * result meets the narrower range.
 */
#include "platform/rt/number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rt/error.h"

namespace tabrix::rt {
namespace {

// Peek steps over these even between digits, so " 1 2" reads as 12.
bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowOverflow() {
    throw Error(kErrOverflow, "Overflow");
}

// Next character of `text` from `pos` that is not skipped; '\0' at the end.
char Peek(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && IsSkipped(text[pos])) {
        ++pos;
    }
    return pos < text.size() ? text[pos] : '\0';
}

// Builds the value from digits of `radix` until the first character that is not one; for radix 8,
// an '8' or '9' ends it through the range test. The value is built in a double, so a long run
// loses exactness rather than wrapping.
double RadixInteger(std::string_view text, std::size_t pos, int radix) {
    double value = 0;
    for (char c = Peek(text, pos); c != '\0'; c = Peek(text, ++pos)) {
        int digit = -1;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * radix + digit;
    }
    return value;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    std::size_t pos = 0;
    // "&H1F" gives 31 and "&O17" gives 15; an & followed by anything else reads as 0.
    if (Peek(text, pos) == '&') {
        std::size_t next = pos + 1;
        const char kind = Peek(text, next);
        if (kind == 'H' || kind == 'h') {
            return RadixInteger(text, next + 1, 16);
        }
        if (kind == 'O' || kind == 'o') {
            return RadixInteger(text, next + 1, 8);
        }
        return 0;
    }
    // Gather the characters that form the number, without the skipped blanks, then convert the
    // whole of it at once so the value is the correctly rounded one.
    std::string clean;
    char c = Peek(text, pos);
    // A '+' is dropped and only a '-' is kept in `clean`.
    if (c == '+' || c == '-') {
        if (c == '-') {
            clean.push_back('-');
        }
        c = Peek(text, ++pos);
    }
    bool digits = false;
    bool point = false;
    // Only the first point is taken; a second one ends the number, so "1.2.3" reads as 1.2.
    for (; IsDigit(c) || (c == '.' && !point); c = Peek(text, ++pos)) {
        point = point || c == '.';
        digits = digits || c != '.';
        clean.push_back(c);
    }
    // A lone sign or point, such as "-.", holds no digit and reads as 0.
    if (!digits) {
        return 0;
    }
    // D works as E. An exponent with no digits is left out and the mantissa stands alone, so "2e"
    // and "2e+" both read as 2.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        std::size_t epos = pos + 1;
        std::string exponent = "e";
        char e = Peek(text, epos);
        if (e == '+' || e == '-') {
            exponent.push_back(e);
            e = Peek(text, ++epos);
        }
        bool edigits = false;
        for (; IsDigit(e); e = Peek(text, ++epos)) {
            exponent.push_back(e);
            edigits = true;
        }
        if (edigits) {
            clean += exponent;
        }
    }
    double value = 0;
    const char* first = clean.data();
    const char* last = first + clean.size();
    // `clean` holds a digit by now, so it is never empty here. The sign is taken off and put back
    // at the end, so the range test below sees the magnitude alone.
    if (*first == '-') {
        ++first;
    }
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; a number too large for a double is an overflow.
        if (std::strtod(std::string(first, last).c_str(), nullptr) != 0) {
            ThrowOverflow();
        }
        value = 0;
    }
    // "-0" gives a negative zero.
    return clean.front() == '-' ? -value : value;
}

std::string NumberToText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return "0";
    }
    // Fifteen significant digits, the precision the dialogs have always shown.
    char buffer[40];
    // One digit, a point and fourteen more, already rounded: 1234.5 prints as
    // "1.23450000000000e+03".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string_view s(buffer);
    const bool negative = s.front() == '-';
    if (negative) {
        s.remove_prefix(1);
    }
    const auto epos = s.find('e');
    std::string digits;
    // Keeps only the fifteen digits; trailing zeros are then cut, so 1234.5 leaves "12345" with
    // exponent 3.
    for (char ch : s.substr(0, epos)) {
        if (IsDigit(ch)) {
            digits.push_back(ch);
        }
    }
    int exponent = std::atoi(std::string(s.substr(epos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out;
    if (negative) {
        out.push_back('-');
    }
    // An exponent of 15 or more, or below -5, takes the E form with two exponent digits at least:
    // 1e20 gives "1E+20" and 1.5e-7 gives "1.5E-07".
    if (exponent >= 15 || exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ebuf;
    } else if (exponent < 0) {
        // 0.00012 has exponent -4, so "0." is followed by three zeros and then "12".
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        // Exponent + 1 digits form the whole part, padded with zeros when there are fewer: 1234.5
        // gives "1234.5" and 1e14 gives "100000000000000".
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out.append(digits);
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole);
        }
    }
    return out;
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2 (floor -3 is
// odd). Infinities and NaN are returned unchanged.
double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) {
        return floor;
    }
    if (diff > 0.5) {
        return floor + 1;
    }
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int16_t ToInt16(double value) {
    const double r = RoundHalfEven(value);
    // The negated test also sends NaN to overflow, since it fails both comparisons. 32767.5 rounds
    // to 32768 and overflows.
    if (!(r >= std::numeric_limits<std::int16_t>::min() &&
          r <= std::numeric_limits<std::int16_t>::max())) {
        ThrowOverflow();
    }
    return static_cast<std::int16_t>(r);
}

std::int32_t ToInt32(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max())) {
        ThrowOverflow();
    }
    return static_cast<std::int32_t>(r);
}

namespace {
template <class T>
T Checked(long long wide) {
    if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
        ThrowOverflow();
    }
    return static_cast<T>(wide);
}
}  // namespace

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
    return Checked<std::int32_t>(static_cast<long long>(a) + b);
}
std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
    return Checked<std::int32_t>(static_cast<long long>(a) - b);
}
std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
    return Checked<std::int32_t>(static_cast<long long>(a) * b);
}
std::int16_t CheckedAdd16(std::int16_t a, std::int16_t b) {
    return Checked<std::int16_t>(static_cast<long long>(a) + b);
}
std::int16_t CheckedSub16(std::int16_t a, std::int16_t b) {
    return Checked<std::int16_t>(static_cast<long long>(a) - b);
}
std::int16_t CheckedMul16(std::int16_t a, std::int16_t b) {
    return Checked<std::int16_t>(static_cast<long long>(a) * b);
}

std::string HexByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high half first, always two upper-case digits: 10 gives "0A".
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string Hex(std::uint32_t value) {
    char buffer[12];
    // Upper case, with no prefix or leading zeros: 255 gives "FF" and 0 gives "0".
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

}  // namespace tabrix::rt
