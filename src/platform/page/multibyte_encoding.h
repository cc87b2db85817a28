// The multi-byte encodings a page may be written in (Shift_JIS, EUC-JP, ISO-2022-JP, EUC-KR,
// GBK, gb18030, Big5), read and written with the HTML standard's indexes, the tables browsers
// read them with.
//
// Reading follows the standard's decoders, except that a sequence that does not decode keeps its
// first byte as that byte's Windows-1252 character and reading goes on with the next byte, so
// nothing is lost. Writing follows the standard's encoders and writes a character as itself only
// when the standard's decoder reads those bytes back as that same character; a character the
// encoders leave out but a decoder reads (the Hong Kong rows of Big5, the JIS X 0212 rows of
// EUC-JP) is written where the decoder reads it, so a page opened and saved keeps it. A GBK page
// is written as gb18030 (the standard reads both alike), with the euro sign in GBK's one byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tabrix::page {

class MultiByteEncoding {
  public:
    // The encoding of that name ("shift_jis", "euc-jp", "iso-2022-jp", "euc-kr", "gbk",
    // "gb18030", "big5"), or nullptr for any other.
    static const MultiByteEncoding* Named(std::string_view encoding);

    virtual ~MultiByteEncoding() = default;
    virtual std::string_view name() const = 0;

    // The bytes as UTF-8 text.
    virtual std::string decode(std::string_view bytes) const = 0;

    // Whether the character is written as itself.
    virtual bool holds(char32_t cp) const = 0;

    // The UTF-8 text in the encoding; nothing written for the first character it does not hold,
    // which is given back instead.
    struct Encoded {
        std::string bytes;
        std::optional<char32_t> unheld;
    };
    virtual Encoded encode(std::string_view utf8) const = 0;
};

}  // namespace tabrix::page
