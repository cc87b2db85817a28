/*
 * Writes a node tree as HTML into a string, either plainly or checked against the characters a
 * target encoding can hold. Writer walks the tree without recursion, calling open before a node's
 * children and close after them. Text and attribute values go through escaped, which replaces
 * markup characters and U+00A0 with named references. Raw places (raw-text elements, comments, the
 * doctype and names) go through raw, which copies bytes as they are. With a repertoire, characters
 * the encoding lacks become numeric references where references are decoded, and anything that
 * cannot be written that way throws kErrInvalidCall with a message naming the character and where
 * it stands.
 */
#include "platform/page/serializer.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/page/element.h"
#include "platform/page/node.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"

namespace tabrix::page {

namespace {

// Bytes that may start something to escape: '&', '<', '>', '"' and 0xC2 (of U+00A0); for an
// encoding of limited repertoire also every byte of a non-ASCII character and each ASCII
// character the encoding cannot hold. `raw` is what raw places check: nothing, or the latter.
struct Specials {
    std::array<bool, 256> text{};
    std::array<bool, 256> attribute{};
    std::array<bool, 256> raw{};
};

// 0xC2 is marked because it leads U+00A0 (C2 A0); escaped passes over other C2 sequences. '"' is
// marked only for attributes, since values are written in double quotes.
constexpr std::array<bool, 256> MakeSpecials(bool attribute) {
    std::array<bool, 256> t{};
    t['&'] = t['<'] = t['>'] = true;
    t[0xC2] = true;
    t['"'] = attribute;
    return t;
}
// The raw table is all false, so a plain writer's raw never inspects a byte.
constexpr Specials kPlainSpecials{MakeSpecials(false), MakeSpecials(true), {}};

// Marks every byte from 0x80 up (each lead or continuation byte of UTF-8), and each ASCII byte the
// repertoire lacks, in all three tables; escaped and raw then decode the character there.
Specials SpecialsFor(const CharacterRepertoire& repertoire) {
    Specials s = kPlainSpecials;
    for (unsigned b = 0; b < 256; ++b) {
        if (b >= 0x80 || !repertoire.holds(b)) {
            s.text[b] = s.attribute[b] = s.raw[b] = true;
        }
    }
    return s;
}

// Where a character stands, for the message when it cannot be written there.
enum class Place { kText, kAttributeValue, kRawText, kComment, kDoctype, kTagName, kAttributeName };

// Only these places decode character references, so only here can a missing character be written
// as one.
bool TakesReferences(Place place) {
    return place == Place::kText || place == Place::kAttributeValue;
}

// A numeric reference to a C1 control that Windows-1252 gives a character is read as that
// character, and "&#0;" as U+FFFD.
bool ReferenceReadsBack(char32_t cp) {
    // So U+0080 cannot be kept this way, since "&#128;" reads back as U+20AC, while U+00E9 can.
    return cp != 0 && (cp < 0x80 || cp > 0x9F || rt::Cp1252ToCodePoint(cp) == cp);
}

void AppendReference(char32_t cp, std::string& out) {
    // Always decimal: U+20AC gives "&#8364;".
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(cp));
    out += ';';
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A NUL in a name is read back as U+FFFD, so it is written as that, both in the output and in
// messages.
std::string WrittenName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\0') {
            out += kReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ElementText(const Element& e) {
    std::string text = "<" + WrittenName(e.localName()) + ">";
    // A negative source index leaves the element's position out of the message.
    if (const std::int32_t index = e.sourceIndex(); index >= 0) {
        text += " (element " + std::to_string(index) + " of the page)";
    }
    return text;
}

std::string CharacterText(char32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    // Controls (C0, DEL, C1) are shown only by their code, so that they do not garble the message;
    // U+00E9 shows as "é" followed by (U+00E9). %04X pads to at least four digits: U+0009,
    // U+1F600.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
        return code;
    }
    std::string text = "\"";
    rt::AppendUtf8(text, cp);
    return text + "\" (" + code + ")";
}

// `where` is the element the place belongs to (a comment's or a text's parent, which may be
// the document), `name` the attribute's name for attribute places.
[[noreturn]] void Refuse(const CharacterRepertoire& repertoire, char32_t cp, Place place,
                         const Node& where, std::string_view name) {
    const Element* e = where.asElement();
    const std::string of = e ? ElementText(*e) : "the document";
    std::string at;
    switch (place) {
        case Place::kText:
        case Place::kRawText:
            at = "in the text of " + of;
            break;
        case Place::kAttributeValue:
            at = "in the value of the attribute \"" + WrittenName(name) + "\" of " + of;
            break;
        case Place::kComment:
            at = "in a comment inside " + of;
            break;
        case Place::kDoctype:
            at = "in the doctype";
            break;
        case Place::kTagName:
            at = "in the tag name of " + of;
            break;
        case Place::kAttributeName:
            at = "in the name of the attribute \"" + WrittenName(name) + "\" of " + of;
            break;
    }
    // The closing clause follows TakesReferences: in text or an attribute value a reference was
    // possible but would not read back; elsewhere no reference is decoded at all.
    throw rt::Error(
        rt::kErrInvalidCall,
        "the page cannot be saved in " + std::string(repertoire.encodingName()) +
            ": it cannot hold " + CharacterText(cp) + ", which stands " + at +
            (TakesReferences(place) ? ", and a character reference there would be read as another "
                                      "character"
                                    : ", where a character reference would not be read"));
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Only HTML parents count; an element of the same name in another namespace has its text escaped.
bool IsRawTextParent(const CharacterData& text) {
    const Element* p = text.parentElement();
    return p && p->namespaceId() == Namespace::kHtml && IsRawTextElementName(p->localName());
}

// Appends the serialisation, plain or for an encoding of limited repertoire.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer(std::string& out, const CharacterRepertoire& repertoire, const Specials& specials)
        : out_(out), repertoire_(&repertoire), specials_(&specials) {}

    std::string& out() { return out_; }

    // `where` is only for the message of a refusal, which a plain writer never makes.
    void escaped(std::string_view s, Place place, const Node* where, std::string_view name = {}) {
        // Bytes that are not marked stay in the pending run and are copied in one append. For
        // "a&b": at i = 1 the run "a" is flushed, "&amp;" is added and the run restarts at 2; the
        // final append adds "b". For C2 A0, width 2 steps past the A0.
        const std::array<bool, 256>& specials =
            place == Place::kAttributeValue ? specials_->attribute : specials_->text;
        std::size_t run = 0;  // start of the run of bytes copied as they are
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (!specials[c]) {
                continue;
            }
            const char* rep = nullptr;
            std::size_t width = 1;
            switch (c) {
                case '&':
                    rep = "&amp;";
                    break;
                case '<':
                    rep = "&lt;";
                    break;
                case '>':
                    rep = "&gt;";
                    break;
                case '"':
                    rep = "&quot;";
                    break;
                default:
                    if (c == 0xC2 && i + 1 < s.size() &&
                        static_cast<unsigned char>(s[i + 1]) == 0xA0) {
                        rep = "&nbsp;";
                        width = 2;
                    }
            }
            if (rep) {
                out_.append(s.data() + run, i - run);
                out_.append(rep);
                i += width - 1;
                run = i + 1;
                continue;
            }
            // A plain writer leaves other marked bytes, such as a 0xC2 not followed by A0, in the
            // run as they are.
            if (!repertoire_) {
                continue;
            }
            std::size_t next = i;
            // Decodes the whole character starting at i; `next` lands just past it. A held
            // character stays in the run, and i jumps past its remaining bytes so continuation
            // bytes are not looked at again.
            const char32_t cp = rt::NextUtf8(s, next);
            if (!repertoire_->holds(cp)) {
                if (!ReferenceReadsBack(cp)) {
                    Refuse(*repertoire_, cp, place, *where, name);
                }
                out_.append(s.data() + run, i - run);
                AppendReference(cp, out_);
                run = next;
            }
            i = next - 1;
        }
        out_.append(s.data() + run, s.size() - run);
    }

    // Text written as it stands, where references are not decoded.
    void raw(std::string_view s, Place place, const Node& where, std::string_view name = {}) {
        // Raw places decode no references, so any character the encoding lacks is refused at once;
        // only marked bytes are decoded.
        if (repertoire_) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (!specials_->raw[static_cast<unsigned char>(s[i])]) {
                    continue;
                }
                std::size_t next = i;
                const char32_t cp = rt::NextUtf8(s, next);
                if (!repertoire_->holds(cp)) {
                    Refuse(*repertoire_, cp, place, where, name);
                }
                i = next - 1;
            }
        }
        out_ += s;
    }

    // A tag or attribute name: a NUL in it is read as U+FFFD.
    void name(std::string_view s, Place place, const Element& where) {
        // The name, or its written form, is also passed as `name` so that an attribute-name
        // message quotes it; for a tag name Refuse ignores it.
        if (s.find('\0') == std::string_view::npos) {
            raw(s, place, where, s);
        } else {
            const std::string written = WrittenName(s);
            raw(written, place, where, written);
        }
    }

    void startTag(const Element& e) {
        out_ += '<';
        name(e.localName(), Place::kTagName, e);
        // Each attribute is written as name="value", even when the value is empty: x="".
        for (const auto& a : e.attributes()) {
            out_ += ' ';
            name(a.name, Place::kAttributeName, e);
            out_ += "=\"";
            escaped(a.value, Place::kAttributeValue, &e, a.name);
            out_ += '"';
        }
        out_ += '>';
    }

    void endTag(const Element& e) {
        // Void elements get no end tag, so an IMG is written only as its start tag.
        if (!e.isVoid()) {
            out_ += "</";
            name(e.localName(), Place::kTagName, e);
            out_ += '>';
        }
    }

    void textPart(const CharacterData& text, std::size_t from, std::size_t to) {
        const std::string_view part = std::string_view(text.data()).substr(from, to - from);
        // `from` and `to` are byte offsets into the data. A detached text names itself in messages
        // and, having no parent element, is always escaped.
        const Node* where = text.parentNode() ? text.parentNode() : &text;
        if (IsRawTextParent(text)) {
            raw(part, Place::kRawText, *where);
        } else {
            escaped(part, Place::kText, where);
        }
    }

    // Writes what stands before a node's children; true when the children are to be walked.
    bool open(const Node& n) {
        switch (n.nodeType()) {
            case NodeType::kElement: {
                const auto& e = static_cast<const Element&>(n);
                startTag(e);
                if (e.isVoid()) {
                    return false;
                }
                // The parser drops one line feed just after these start tags; write it back.
                if (e.namespaceId() == Namespace::kHtml &&
                    IsOneOf(e.localName(), {"pre", "textarea", "listing"})) {
                    // For a PRE whose text starts "\nx", this writes "<pre>\n\nx"; the parser
                    // drops the added line feed and keeps the original.
                    const Node* f = e.firstChild();
                    if (f && f->isText()) {
                        const auto& d = static_cast<const CharacterData*>(f)->data();
                        if (!d.empty() && d[0] == '\n') {
                            out_ += '\n';
                        }
                    }
                }
                // A non-void element with no children is left for the caller to close at once.
                return e.firstChild() != nullptr;
            }
            case NodeType::kText: {
                const auto& t = static_cast<const CharacterData&>(n);
                textPart(t, 0, t.data().size());
                return false;
            }
            case NodeType::kComment:
                out_ += "<!--";
                raw(static_cast<const CharacterData&>(n).data(), Place::kComment,
                    n.parentNode() ? *n.parentNode() : n);
                out_ += "-->";
                return false;
            case NodeType::kDoctype:
                out_ += "<!DOCTYPE ";
                raw(static_cast<const CharacterData&>(n).data(), Place::kDoctype, n);
                out_ += '>';
                return false;
            case NodeType::kDocument:
                // A document writes nothing of its own, only its children.
                return n.firstChild() != nullptr;
        }
        return false;
    }

    void close(const Node& n) {
        if (n.isElement()) {
            endTag(static_cast<const Element&>(n));
        }
    }

    // On open returning true, the walk steps down to the first child; otherwise it closes the node
    // and climbs, closing each parent, until it finds a next sibling. Reaching the root stops the
    // walk without closing the root, which only outer mode closes. For an element holding one
    // text, it runs open(el), open(text), close(el), then stops at the root. In inner mode a void
    // root writes nothing, and a childless root skips the loop.
    void walk(const Node& root, bool outer) {
        if (outer) {
            if (!open(root)) {
                close(root);
                return;
            }
        } else if (root.isElement() && static_cast<const Element&>(root).isVoid()) {
            return;
        }
        const Node* n = root.firstChild();
        while (n) {
            if (open(*n)) {
                n = n->firstChild();
                continue;
            }
            close(*n);
            while (!n->nextSibling()) {
                n = n->parentNode();
                if (n == &root) {
                    n = nullptr;
                    break;
                }
                close(*n);
            }
            if (n) {
                n = n->nextSibling();
            }
        }
        if (outer) {
            close(root);
        }
    }

  private:
    std::string& out_;
    const CharacterRepertoire* repertoire_ = nullptr;
    // Starts on the plain tables, so a plain writer never reads a null table; a null repertoire_
    // marks plain mode.
    const Specials* specials_ = &kPlainSpecials;
};

}  // namespace

void SerializeOuter(const Node& node, std::string& out) {
    Writer(out).walk(node, true);
}

void SerializeInner(const Node& node, std::string& out) {
    Writer(out).walk(node, false);
}

void SerializeInnerFor(const Node& node, const CharacterRepertoire& repertoire, std::string& out) {
    // The tables live on the stack and outlast the temporary Writer, which ends with this
    // statement.
    const Specials specials = SpecialsFor(repertoire);
    Writer(out, repertoire, specials).walk(node, false);
}

void SerializeStartTag(const Element& e, std::string& out) {
    Writer(out).startTag(e);
}

void SerializeEndTag(const Element& e, std::string& out) {
    Writer(out).endTag(e);
}

void SerializeTextPart(const CharacterData& text, std::size_t from, std::size_t to,
                       std::string& out) {
    Writer(out).textPart(text, from, to);
}

bool IsVoidElementName(std::string_view n) {
    // Asked for every element made: only the names of the same length are compared.
    switch (n.size()) {
        case 2:
            return IsOneOf(n, {"br", "hr"});
        case 3:
            return IsOneOf(n, {"col", "img", "wbr"});
        case 4:
            return IsOneOf(n, {"area", "base", "link", "meta"});
        case 5:
            return IsOneOf(n, {"embed", "frame", "input", "param", "track"});
        case 6:
            return IsOneOf(n, {"keygen", "source"});
        case 7:
            return n == "bgsound";
        case 8:
            return n == "basefont";
        default:
            return false;
    }
}

bool IsRawTextElementName(std::string_view n) {
    // Elements whose text children go through raw; matched exactly, in lower case.
    return IsOneOf(n, {"style", "script", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

}  // namespace tabrix::page
