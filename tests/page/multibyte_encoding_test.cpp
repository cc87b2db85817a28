// The multi-byte encodings of pages against the HTML standard's encoders and decoders, written
// here from its definitions over the indexes the parser ships, for every character of the Basic
// Multilingual Plane.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/page/html_parser.h"
#include "platform/page/page_encoding.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"

namespace tabrix::page {
namespace {

using html_parser::EncodingIndex;

// --- The standard's encoders, one character at a time, written from its definitions -----------

using Pointers = std::unordered_map<char32_t, std::size_t>;

// The index pointer of each code point: the first, or the last where `last` says so, among the
// pointers `take` lets through.
Pointers IndexPointers(EncodingIndex which, const std::function<bool(std::size_t)>& take,
                       const std::function<bool(char32_t)>& last = nullptr) {
    // Maps each code point in the index to one pointer, so the encoders below can look characters
    // up. A slot holding 0 is taken as empty and skipped. When a code point sits at several
    // pointers, `emplace` keeps the first one met. For code points where `last` returns true,
    // plain assignment lets each later pointer overwrite the earlier one. Example: a code point at
    // pointers 5 and 9 maps to 5, or to 9 if `last` accepts it.
    const std::span<const unsigned long> index = html_parser::IndexOf(which);
    Pointers pointers;
    for (std::size_t p = 0; p < index.size(); ++p) {
        const auto cp = static_cast<char32_t>(index[p]);
        if (cp != 0 && take(p)) {
            if (last && last(cp)) {
                pointers[cp] = p;
            } else {
                pointers.emplace(cp, p);
            }
        }
    }
    return pointers;
}

// Gives the pointer stored for the code point, or nothing when the index has no pointer for it.
std::optional<std::size_t> Find(const Pointers& pointers, char32_t cp) {
    const auto it = pointers.find(cp);
    return it == pointers.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

// Each value is narrowed to one char, so callers pass byte values from 0 to 0xFF.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string out;
    for (const unsigned b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

// Lookups skip pointers 8272 through 8835. A code point found only there gets no bytes, and one
// also found elsewhere takes that other pointer.
std::optional<std::string> ShiftJisEncoder(char32_t cp) {
    static const Pointers pointers =
        IndexPointers(EncodingIndex::kJis0208, [](std::size_t p) { return p < 8272 || p > 8835; });
    // U+0080 is included here as one byte; the decoder below also reads byte 0x80 as U+0080.
    if (cp <= 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    if (cp == 0xA5 || cp == 0x203E) {
        return Bytes({cp == 0xA5 ? 0x5Cu : 0x7Eu});
    }
    // Half-width katakana map one to one onto single bytes: U+FF61 is 0xA1 and U+FF9F is 0xDF.
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
        return Bytes({static_cast<unsigned>(cp - 0xFF61 + 0xA1)});
    }
    // U+2212 takes the pointer of U+FF0D.
    const auto pointer = Find(pointers, cp == 0x2212 ? 0xFF0D : cp);
    if (!pointer) {
        return std::nullopt;
    }
    // The pointer splits into a lead row of 188 and a trail. Pointer 0 gives bytes 81 40. A trail
    // of 0x3F gives 0x80, so byte 0x7F is skipped, which matches the decoder's `t < 0x7F ? 0x40 :
    // 0x41`.
    const std::size_t lead = *pointer / 188;
    const std::size_t trail = *pointer % 188;
    return Bytes({static_cast<unsigned>(lead + (lead < 0x1F ? 0x81 : 0xC1)),
                  static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x41))});
}

// Built once over the whole index and shared by the EUC-JP and ISO-2022-JP encoders, which exclude
// no pointers.
const Pointers& Jis0208Pointers() {
    static const Pointers pointers =
        IndexPointers(EncodingIndex::kJis0208, [](std::size_t) { return true; });
    return pointers;
}

std::optional<std::string> EucJpEncoder(char32_t cp) {
    if (cp < 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    if (cp == 0xA5 || cp == 0x203E) {
        return Bytes({cp == 0xA5 ? 0x5Cu : 0x7Eu});
    }
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
        // Half-width katakana take a 0x8E prefix, which the decoder accepts only when it is
        // followed by 0xA1 to 0xDF.
        return Bytes({0x8E, static_cast<unsigned>(cp - 0xFF61 + 0xA1)});
    }
    const auto pointer = Find(Jis0208Pointers(), cp == 0x2212 ? 0xFF0D : cp);
    if (!pointer) {
        return std::nullopt;
    }
    // Rows of 94 offset by 0xA1: pointer 0 is A1 A1, and pointer 95 is A2 A2.
    return Bytes(
        {static_cast<unsigned>(*pointer / 94 + 0xA1), static_cast<unsigned>(*pointer % 94 + 0xA1)});
}

// One character from the start, the encoder back in ASCII at the end.
std::optional<std::string> Iso2022JpEncoder(char32_t cp) {
    // The decoder takes 0x1B as the start of an escape and refuses 0x0E and 0x0F, so these three
    // could never read back as themselves.
    if (cp == 0x0E || cp == 0x0F || cp == 0x1B) {
        return std::nullopt;
    }
    if (cp < 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    if (cp == 0xA5 || cp == 0x203E) {
        // Switches to the Roman set, where the decoder reads 0x5C as U+00A5 and 0x7E as U+203E,
        // then returns to ASCII.
        return "\x1B(J" + Bytes({cp == 0xA5 ? 0x5Cu : 0x7Eu}) + "\x1B(B";
    }
    // Half-width katakana become full-width ones, which is not the character itself: left out.
    const auto pointer = Find(Jis0208Pointers(), cp == 0x2212 ? 0xFF0D : cp);
    if (!pointer || (cp >= 0xFF61 && cp <= 0xFF9F)) {
        return std::nullopt;
    }
    // The two bytes are the pointer in rows of 94 offset by 0x21, so pointer 0 is 21 21. Because a
    // character stands between the two escapes, the decoder's rule against back-to-back escapes is
    // not broken.
    return "\x1B$B" +
           Bytes({static_cast<unsigned>(*pointer / 94 + 0x21),
                  static_cast<unsigned>(*pointer % 94 + 0x21)}) +
           "\x1B(B";
}

// Rows of 190 offset by 0x81 and 0x41, so pointer 190 is 82 41.
std::optional<std::string> EucKrEncoder(char32_t cp) {
    static const Pointers pointers =
        IndexPointers(EncodingIndex::kEucKr, [](std::size_t) { return true; });
    if (cp < 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    const auto pointer = Find(pointers, cp);
    if (!pointer) {
        return std::nullopt;
    }
    return Bytes({static_cast<unsigned>(*pointer / 190 + 0x81),
                  static_cast<unsigned>(*pointer % 190 + 0x41)});
}

// With `gbk` set, only the one- and two-byte forms and the single byte 0x80 for U+20AC are
// produced. Without it, any BMP code point missing from the two-byte index falls through to a
// four-byte form.
std::optional<std::string> Gb18030Encoder(char32_t cp, bool gbk) {
    static const Pointers pointers =
        IndexPointers(EncodingIndex::kGb18030, [](std::size_t) { return true; });
    if (cp < 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    // U+E5E5 is refused in both modes.
    if (cp == 0xE5E5) {
        return std::nullopt;
    }
    // The decoder reads byte 0x80 back as U+20AC, in both modes.
    if (gbk && cp == 0x20AC) {
        return Bytes({0x80});
    }
    if (const auto pointer = Find(pointers, cp)) {
        // The same 0x7F-skipping trail as Shift_JIS, but in rows of 190.
        const std::size_t trail = *pointer % 190;
        return Bytes({static_cast<unsigned>(*pointer / 190 + 0x81),
                      static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x41))});
    }
    if (gbk) {
        return std::nullopt;
    }
    // U+E7C7 is pinned to pointer 7457, which the ranges decoder maps straight back to U+E7C7.
    std::size_t pointer = 7457;
    if (cp != 0xE7C7) {
        std::size_t offset = 0;
        char32_t start = 0;
        // Keeps the last row whose start code point is at or below `cp`. This is the row it falls
        // in only if the rows ascend, and the pointer is that row's offset plus the distance into
        // it.
        for (const auto& row : html_parser::Gb18030Ranges()) {
            if (row[1] <= cp) {
                offset = row[0];
                start = static_cast<char32_t>(row[1]);
            }
        }
        pointer = offset + cp - start;
    }
    // Mixed radix 126·10·126·10 places: pointer 0 is 81 30 81 30, pointer 1260 is 81 31 81 30, and
    // pointer 12600 is 82 30 81 30. The decoder's sum inverts this.
    return Bytes({static_cast<unsigned>(pointer / 12600 + 0x81),
                  static_cast<unsigned>(pointer / 1260 % 10 + 0x30),
                  static_cast<unsigned>(pointer / 10 % 126 + 0x81),
                  static_cast<unsigned>(pointer % 10 + 0x30)});
}

std::optional<std::string> Big5Encoder(char32_t cp) {
    // Only pointers from (0xA1 - 0x81) * 157 on are searched. For the six listed code points the
    // last pointer wins rather than the first.
    static const Pointers pointers = IndexPointers(
        EncodingIndex::kBig5, [](std::size_t p) { return p >= (0xA1 - 0x81) * 157; },
        [](char32_t c) {
            return c == 0x2550 || c == 0x255E || c == 0x2561 || c == 0x256A || c == 0x5341 ||
                   c == 0x5345;
        });
    if (cp < 0x80) {
        return Bytes({static_cast<unsigned>(cp)});
    }
    const auto pointer = Find(pointers, cp);
    if (!pointer) {
        return std::nullopt;
    }
    // Rows of 157. A trail of 0x3F or more gets 0x62, so pointer 5024 is A1 40 and a trail of 0x3F
    // becomes 0xA1.
    const std::size_t trail = *pointer % 157;
    return Bytes({static_cast<unsigned>(*pointer / 157 + 0x81),
                  static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x62))});
}

// --- The standard's decoders, strict: nothing for bytes where any of them is an error --------

using Decoded = std::optional<std::u32string>;

// Past the end it gives 0x100, which no `In` range and no byte comparison accepts. A sequence cut
// short therefore fails to decode instead of reading stray memory.
unsigned At(std::string_view bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100;
}

bool In(unsigned b, unsigned low, unsigned high) {
    return b >= low && b <= high;
}

// Returns 0 both for a pointer past the index and for an empty slot; every decoder takes 0 from
// here as an error.
char32_t IndexCodePoint(EncodingIndex which, std::size_t pointer) {
    const std::span<const unsigned long> index = html_parser::IndexOf(which);
    return pointer < index.size() ? static_cast<char32_t>(index[pointer]) : 0;
}

Decoded ShiftJisDecoder(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        if (b <= 0x80) {
            out += static_cast<char32_t>(b);
        } else if (In(b, 0xA1, 0xDF)) {
            out += static_cast<char32_t>(0xFF61 - 0xA1 + b);
        } else if (In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC)) {
            const unsigned t = At(bytes, ++i);
            if (!In(t, 0x40, 0x7E) && !In(t, 0x80, 0xFC)) {
                return std::nullopt;
            }
            // The inverse of the encoder's split: lead 0x81 with trail 0x40 is pointer 0.
            const std::size_t pointer =
                (b - (b < 0xA0 ? 0x81 : 0xC1)) * 188 + t - (t < 0x7F ? 0x40 : 0x41);
            // Pointers 8836 to 10715 decode to private-use characters, starting at U+E000 for
            // pointer 8836. They are not read from the index.
            const char32_t cp = pointer >= 8836 && pointer <= 10715
                                    ? static_cast<char32_t>(0xE000 - 8836 + pointer)
                                    : IndexCodePoint(EncodingIndex::kJis0208, pointer);
            if (cp == 0) {
                return std::nullopt;
            }
            out += cp;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

Decoded EucJpDecoder(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b == 0x8E && In(At(bytes, i + 1), 0xA1, 0xDF)) {
            cp = 0xFF61 - 0xA1 + At(bytes, ++i);
        } else if (b == 0x8F && In(At(bytes, i + 1), 0xA1, 0xFE) &&
                   In(At(bytes, i + 2), 0xA1, 0xFE)) {
            // A three-byte JIS X 0212 sequence, which none of the encoders here ever writes, but
            // which the decoder still accepts.
            cp = IndexCodePoint(EncodingIndex::kJis0212,
                                (At(bytes, i + 1) - 0xA1) * 94 + At(bytes, i + 2) - 0xA1);
            i += 2;
        } else if (In(b, 0xA1, 0xFE) && In(At(bytes, i + 1), 0xA1, 0xFE)) {
            cp = IndexCodePoint(EncodingIndex::kJis0208, (b - 0xA1) * 94 + At(bytes, ++i) - 0xA1);
        }
        // Byte 0x00 is the only input that may legally decode to 0; for any other byte a 0 means
        // nothing matched.
        if (cp == 0 && b != 0) {
            return std::nullopt;
        }
        out += cp;
    }
    return out;
}

// With the standard's rule that two escape sequences with nothing between them are an error.
Decoded Iso2022JpDecoder(std::string_view bytes) {
    enum { kAscii, kRoman, kKatakana, kLead } state = kAscii;
    // Set after an escape sequence and cleared after each decoded character. A second escape while
    // it is still set fails the whole decode.
    bool escaped = false;
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        if (b == 0x1B) {
            const unsigned x = At(bytes, i + 1);
            const unsigned y = At(bytes, i + 2);
            if (x == '(' && (y == 'B' || y == 'J' || y == 'I')) {
                state = y == 'B' ? kAscii : y == 'J' ? kRoman : kKatakana;
            } else if (x == '$' && (y == '@' || y == 'B')) {
                state = kLead;
            } else {
                return std::nullopt;
            }
            if (escaped) {
                return std::nullopt;
            }
            escaped = true;
            i += 2;
            continue;
        }
        char32_t cp = 0;
        // Bytes 0x0E and 0x0F are refused in both single-byte states.
        if ((state == kAscii || state == kRoman) && b < 0x80 && b != 0x0E && b != 0x0F) {
            cp = state == kRoman && b == 0x5C ? 0xA5 : state == kRoman && b == 0x7E ? 0x203E : b;
        } else if (state == kKatakana && In(b, 0x21, 0x5F)) {
            // Bytes 0x21 to 0x5F become U+FF61 to U+FF9F.
            cp = 0xFF61 - 0x21 + b;
        } else if (state == kLead && In(b, 0x21, 0x7E) && In(At(bytes, i + 1), 0x21, 0x7E)) {
            cp = IndexCodePoint(EncodingIndex::kJis0208, (b - 0x21) * 94 + At(bytes, ++i) - 0x21);
            if (cp == 0) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
        escaped = false;
        out += cp;
    }
    return out;
}

Decoded EucKrDecoder(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        if (b < 0x80) {
            out += static_cast<char32_t>(b);
            continue;
        }
        // The trail is consumed even when the lead is out of range; either fault yields 0 and the
        // decode fails.
        const unsigned t = At(bytes, ++i);
        const char32_t cp = In(b, 0x81, 0xFE) && In(t, 0x41, 0xFE)
                                ? IndexCodePoint(EncodingIndex::kEucKr, (b - 0x81) * 190 + t - 0x41)
                                : 0;
        if (cp == 0) {
            return std::nullopt;
        }
        out += cp;
    }
    return out;
}

char32_t Gb18030RangesCodePoint(std::size_t pointer) {
    // Pointers between 39419 and 189000, and those above 1237575, have no code point.
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) {
        return 0;
    }
    if (pointer == 7457) {
        return 0xE7C7;
    }
    std::size_t offset = 0;
    char32_t start = 0;
    // Takes the last row whose pointer offset is at or below `pointer`, mirroring the encoder's
    // search by code point.
    for (const auto& row : html_parser::Gb18030Ranges()) {
        if (row[0] <= pointer) {
            offset = row[0];
            start = static_cast<char32_t>(row[1]);
        }
    }
    return static_cast<char32_t>(start + pointer - offset);
}

Decoded Gb18030Decoder(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b == 0x80) {
            cp = 0x20AC;
        } else if (In(b, 0x81, 0xFE) && In(At(bytes, i + 1), 0x30, 0x39)) {
            if (!In(At(bytes, i + 2), 0x81, 0xFE) || !In(At(bytes, i + 3), 0x30, 0x39)) {
                return std::nullopt;
            }
            cp = Gb18030RangesCodePoint((b - 0x81) * 12600 + (At(bytes, i + 1) - 0x30) * 1260 +
                                        (At(bytes, i + 2) - 0x81) * 10 + At(bytes, i + 3) - 0x30);
            i += 3;
        } else if (In(b, 0x81, 0xFE)) {
            const unsigned t = At(bytes, ++i);
            // A trail outside both ranges leaves `cp` at 0, which fails below.
            if (In(t, 0x40, 0x7E) || In(t, 0x80, 0xFE)) {
                cp = IndexCodePoint(EncodingIndex::kGb18030,
                                    (b - 0x81) * 190 + t - (t < 0x7F ? 0x40 : 0x41));
            }
        }
        if (cp == 0 && b != 0) {
            return std::nullopt;
        }
        out += cp;
    }
    return out;
}

Decoded Big5Decoder(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = At(bytes, i);
        if (b < 0x80) {
            out += static_cast<char32_t>(b);
            continue;
        }
        const unsigned t = At(bytes, ++i);
        if (!In(b, 0x81, 0xFE) || (!In(t, 0x40, 0x7E) && !In(t, 0xA1, 0xFE))) {
            return std::nullopt;
        }
        const std::size_t pointer = (b - 0x81) * 157 + t - (t < 0x7F ? 0x40 : 0x62);
        // These four pointers decode to two code points each. Such bytes never equal a single
        // character in the test, so they can never count as a match.
        switch (pointer) {
            case 1133:
                out += U"\u00CA\u0304";
                continue;
            case 1135:
                out += U"\u00CA\u030C";
                continue;
            case 1164:
                out += U"\u00EA\u0304";
                continue;
            case 1166:
                out += U"\u00EA\u030C";
                continue;
            default:
                break;
        }
        const char32_t cp = IndexCodePoint(EncodingIndex::kBig5, pointer);
        if (cp == 0) {
            return std::nullopt;
        }
        out += cp;
    }
    return out;
}

// One page encoding: the label the writer is asked for, and the reference encoder and decoder used
// to judge its output.
struct Standard {
    const char* encoding;
    std::function<std::optional<std::string>(char32_t)> encoder;
    std::function<Decoded(std::string_view)> decoder;
};

// Lets gtest print a parameter by its encoding label alone.
void PrintTo(const Standard& s, std::ostream* os) {
    *os << s.encoding;
}

class MultiByteEncodings : public testing::TestWithParam<Standard> {};

// Each byte is written as two hex digits plus a space; the failure messages rely on that trailing
// space before the words that follow.
std::string Hex(std::string_view bytes) {
    std::string out;
    char b[4];
    for (const char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
        out += b;
    }
    return out;
}

std::string Code(char32_t cp) {
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

// Over the whole BMP: a character the page writer writes as itself reads back, with the
// standard's decoder, as that character; and every character the standard's encoder writes in bytes
// that its decoder reads back as that character, the page writer writes in those same bytes.
TEST_P(MultiByteEncodings, WriteEveryCharacterTheStandardReadsBackAsItself) {
    const Standard& s = GetParam();
    // The writer's own view of which characters the encoding can hold.
    const auto repertoire = RepertoireOf(s.encoding);
    ASSERT_NE(repertoire, nullptr);
    int misread = 0;
    int missed = 0;
    std::string examples;
    // Called after a counter is raised, so the message keeps examples for the first eight failures
    // only.
    const auto note = [&](const std::string& what) {
        if (misread + missed <= 8) {
            examples += "\n  " + what;
        }
    };
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        // Surrogates are not characters and are skipped.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::string text;
        rt::AppendUtf8(text, cp);
        std::optional<std::string> written;
        if (repertoire->holds(cp)) {
            written = EncodeText(text, s.encoding);
            const auto read = s.decoder(*written);
            // A character the writer claims to hold must decode to exactly that one character.
            if (!read || *read != std::u32string(1, cp)) {
                ++misread;
                note(Code(cp) + " is written as " + Hex(*written) + "which reads back as " +
                     (read ? rt::EncodeUtf8(*read) : std::string("nothing")));
            }
        }
        const auto standard = s.encoder(cp);
        if (!standard) {
            continue;
        }
        const auto read = s.decoder(*standard);
        // A miss is counted only when the standard's bytes really read back as the character and
        // the writer's output differs from them. This includes the writer not holding the
        // character at all, since `written` then stays empty.
        if (read && *read == std::u32string(1, cp) && written != standard) {
            ++missed;
            note(Code(cp) + " is " + Hex(*standard) + "in the standard, written as " +
                 (written ? Hex(*written) : std::string("a reference")));
        }
    }
    EXPECT_EQ(misread, 0) << "characters written as bytes that read back otherwise" << examples;
    EXPECT_EQ(missed, 0) << "characters the standard writes, written otherwise" << examples;
}

// gbk and gb18030 share the decoder and differ only in the encoder's `gbk` flag.
INSTANTIATE_TEST_SUITE_P(
    Pages, MultiByteEncodings,
    testing::Values(
        Standard{"shift_jis", ShiftJisEncoder, ShiftJisDecoder},
        Standard{"euc-jp", EucJpEncoder, EucJpDecoder},
        Standard{"iso-2022-jp", Iso2022JpEncoder, Iso2022JpDecoder},
        Standard{"euc-kr", EucKrEncoder, EucKrDecoder},
        Standard{"gbk", [](char32_t cp) { return Gb18030Encoder(cp, true); }, Gb18030Decoder},
        Standard{"gb18030", [](char32_t cp) { return Gb18030Encoder(cp, false); }, Gb18030Decoder},
        Standard{"big5", Big5Encoder, Big5Decoder}),
    [](const auto& info) {
        std::string name;
        // Drops every character that is not alphanumeric, so "iso-2022-jp" becomes "iso2022jp".
        for (const char c : std::string(info.param.encoding)) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += c;
            }
        }
        return name;
    });

}  // namespace
}  // namespace tabrix::page
