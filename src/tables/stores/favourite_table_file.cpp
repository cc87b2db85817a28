/*
 * Turns a table's UTF-8 HTML into the Windows-1252 bytes of a favourite's table file, and such
 * bytes back into UTF-8. Encoding first decodes the HTML to code points, then an Encoder makes one
 * pass over them. Comments go to Comment, tags to Tag, and every other character goes straight to
 * Put. Put writes the Windows-1252 byte when there is one; otherwise it writes a decimal reference
 * where the page decodes references, or "?" where it does not. Decoding is a single Windows-1252
 * to UTF-8 conversion.
 */
#include "tables/stores/favourite_table_file.h"

#include <array>
#include <optional>

#include "platform/rt/cp1252.h"
#include "platform/rt/text.h"

namespace tabrix::tables {
namespace {

// Elements whose content the page takes as raw text: references in it are not decoded.
constexpr std::array<std::u32string_view, 8> kRawTextElements = {
    U"script", U"style", U"xmp", U"iframe", U"noembed", U"noframes", U"noscript", U"plaintext"};

bool IsAsciiLetter(char32_t ch) {
    return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z');
}

char32_t AsciiLower(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') ? ch + (U'a' - U'A') : ch;
}

// Bounds come first: at 5 with a four-character `what` in an eight-character text, 9 > 8 gives
// false. With ignoreCase only the text side is lowered, so `what` must already be lower case, as
// the raw-text names are.
bool StartsWithAt(const std::u32string& text, std::size_t at, std::u32string_view what,
                  bool ignoreCase) {
    if (at + what.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char32_t a = ignoreCase ? AsciiLower(text[at + i]) : text[at + i];
        if (a != what[i]) {
            return false;
        }
    }
    return true;
}

class Encoder {
  public:
    explicit Encoder(std::string_view html) : text_(tabrix::rt::DecodeUtf8(html)) {}

    std::string Run() {
        // Two bytes are added for the closing CR LF; references can still make the string grow
        // past this.
        out_.reserve(text_.size() + 2);
        std::size_t i = 0;
        while (i < text_.size()) {
            if (text_[i] == U'<') {
                // The comment test comes before the tag test; otherwise "<!--" would be read as a
                // declaration through Tag.
                if (StartsWithAt(text_, i, U"<!--", false)) {
                    i = Comment(i);
                    continue;
                }
                // Only a "<" followed by a letter, "/", "!" or "?" starts a tag. A "<" such as the
                // one in "a < b", or one at the very end, is text and allows references.
                if (i + 1 < text_.size() && (IsAsciiLetter(text_[i + 1]) || text_[i + 1] == U'/' ||
                                             text_[i + 1] == U'!' || text_[i + 1] == U'?')) {
                    i = Tag(i);
                    continue;
                }
            }
            Put(text_[i++], true);
        }
        out_ += "\r\n";
        return std::move(out_);
    }

  private:
    // For example, U+4E2D is not in Windows-1252: it becomes "&#20013;" where references are
    // allowed and "?" elsewhere.
    void Put(char32_t ch, bool referenceAllowed) {
        if (const auto byte = tabrix::rt::CodePointToCp1252(ch)) {
            out_.push_back(static_cast<char>(*byte));
        } else if (referenceAllowed) {
            out_ += "&#" + std::to_string(static_cast<std::uint32_t>(ch)) + ";";
        } else {
            out_.push_back('?');
        }
    }

    // A comment, up to and including its "-->" (or to the end): references are not decoded.
    std::size_t Comment(std::size_t from) {
        std::size_t i = from;
        // The scan for "-->" starts after "<!--". In "<!-->", the "-->" that starts at the third
        // character therefore does not end the comment.
        const std::size_t bodyStart = from + 4;
        while (i < text_.size() && !(i >= bodyStart && StartsWithAt(text_, i, U"-->", false))) {
            Put(text_[i++], false);
        }
        // Copies the closing "-->"; fewer than three characters are left when the text ends inside
        // the comment.
        for (std::size_t k = 0; k < 3 && i < text_.size(); ++k) {
            Put(text_[i++], false);
        }
        return i;
    }

    // A start or end tag (or a declaration): quoted attribute values take references,
    // anything else in the tag does not. After the start tag of a raw-text element its content
    // is copied up to its end tag.
    std::size_t Tag(std::size_t from) {
        std::size_t i = from;
        Put(text_[i++], false);  // "<"
        // Reading here is in bounds, because Run only calls Tag when a character follows the "<".
        const bool endTag = text_[i] == U'/';
        if (endTag) {
            Put(text_[i++], false);
        }
        std::u32string name;
        // The name is kept lower-cased for the raw-text test, but it is written out as it stands.
        while (i < text_.size() && text_[i] != U'>' && text_[i] != U' ' && text_[i] != U'\t' &&
               text_[i] != U'\n' && text_[i] != U'\r' && text_[i] != U'/') {
            name.push_back(AsciiLower(text_[i]));
            Put(text_[i++], false);
        }
        // A quote character outside quotes opens a value, and the same character closes it. A ">"
        // inside quotes therefore does not end the tag, and only quoted characters may become
        // references.
        std::optional<char32_t> quote;
        while (i < text_.size()) {
            const char32_t ch = text_[i++];
            if (quote) {
                Put(ch, true);
                if (ch == *quote) {
                    quote.reset();
                }
                continue;
            }
            Put(ch, false);
            if (ch == U'"' || ch == U'\'') {
                quote = ch;
            } else if (ch == U'>') {
                break;
            }
        }
        // After "<script>" and the like, the content is copied with "?" up to a case-insensitive
        // "</script". That end tag is left for Run, which hands it to Tag. With no end tag,
        // everything to the end of the text is copied. A name such as "scripts" matches nothing.
        if (!endTag) {
            for (const auto raw : kRawTextElements) {
                if (name == raw) {
                    std::u32string endMark = U"</";
                    endMark += raw;
                    std::size_t k = i;
                    while (k < text_.size() && !StartsWithAt(text_, k, endMark, true)) {
                        Put(text_[k++], false);
                    }
                    return k;
                }
            }
        }
        return i;
    }

    std::u32string text_;
    std::string out_;
};

}  // namespace

std::string EncodeFavouriteTableFile(std::string_view html) {
    return Encoder(html).Run();
}

std::string DecodeFavouriteTableFile(std::string_view bytes) {
    return tabrix::rt::Cp1252ToUtf8(bytes);
}

}  // namespace tabrix::tables
