#include "platform/page/serializer.h"

#include <array>

#include "platform/page/element.h"
#include "platform/page/node.h"

namespace tabrix::page {

namespace {

// Bytes that may start something to escape: '&', '<', '>', '"' and 0xC2 (of U+00A0).
constexpr std::array<bool, 256> MakeSpecials(bool attribute) {
    std::array<bool, 256> t{};
    t['&'] = t['<'] = t['>'] = true;
    t[0xC2] = true;
    t['"'] = attribute;
    return t;
}
constexpr auto kTextSpecials = MakeSpecials(false);
constexpr auto kAttrSpecials = MakeSpecials(true);

void AppendEscaped(std::string_view s, std::string& out, const std::array<bool, 256>& specials) {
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
                if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
                    rep = "&nbsp;";
                    width = 2;
                }
        }
        if (!rep) {
            continue;
        }
        out.append(s.data() + run, i - run);
        out.append(rep);
        i += width - 1;
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Writes what stands before a node's children; true when the children are to be walked.
bool Open(const Node& n, std::string& out) {
    switch (n.nodeType()) {
        case NodeType::kElement: {
            const auto& e = static_cast<const Element&>(n);
            SerializeStartTag(e, out);
            if (e.isVoid()) {
                return false;
            }
            // The parser drops one line feed just after these start tags; write it back.
            if (e.namespaceId() == Namespace::kHtml &&
                IsOneOf(e.localName(), {"pre", "textarea", "listing"})) {
                const Node* f = e.firstChild();
                if (f && f->isText()) {
                    const auto& d = static_cast<const CharacterData*>(f)->data();
                    if (!d.empty() && d[0] == '\n') {
                        out += '\n';
                    }
                }
            }
            return e.firstChild() != nullptr;
        }
        case NodeType::kText: {
            const auto& t = static_cast<const CharacterData&>(n);
            SerializeTextPart(t, 0, t.data().size(), out);
            return false;
        }
        case NodeType::kComment:
            out += "<!--";
            out += static_cast<const CharacterData&>(n).data();
            out += "-->";
            return false;
        case NodeType::kDoctype:
            out += "<!DOCTYPE ";
            out += static_cast<const CharacterData&>(n).data();
            out += '>';
            return false;
        case NodeType::kDocument:
            return n.firstChild() != nullptr;
    }
    return false;
}

void Close(const Node& n, std::string& out) {
    if (n.isElement()) {
        SerializeEndTag(static_cast<const Element&>(n), out);
    }
}

void Walk(const Node& root, bool outer, std::string& out) {
    if (outer) {
        if (!Open(root, out)) {
            Close(root, out);
            return;
        }
    } else if (root.isElement() && static_cast<const Element&>(root).isVoid()) {
        return;
    }
    const Node* n = root.firstChild();
    while (n) {
        if (Open(*n, out)) {
            n = n->firstChild();
            continue;
        }
        Close(*n, out);
        while (!n->nextSibling()) {
            n = n->parentNode();
            if (n == &root) {
                n = nullptr;
                break;
            }
            Close(*n, out);
        }
        if (n) {
            n = n->nextSibling();
        }
    }
    if (outer) {
        Close(root, out);
    }
}

}  // namespace

void SerializeOuter(const Node& node, std::string& out) {
    Walk(node, true, out);
}

void SerializeInner(const Node& node, std::string& out) {
    Walk(node, false, out);
}

void SerializeStartTag(const Element& e, std::string& out) {
    out += '<';
    out += e.localName();
    for (const auto& a : e.attributes()) {
        out += ' ';
        out += a.name;
        out += "=\"";
        AppendEscapedAttribute(a.value, out);
        out += '"';
    }
    out += '>';
}

void SerializeEndTag(const Element& e, std::string& out) {
    if (!e.isVoid()) {
        out += "</";
        out += e.localName();
        out += '>';
    }
}

void SerializeTextPart(const CharacterData& text, std::size_t from, std::size_t to,
                       std::string& out) {
    const std::string_view part = std::string_view(text.data()).substr(from, to - from);
    const Element* p = text.parentElement();
    if (p && p->namespaceId() == Namespace::kHtml && IsRawTextElementName(p->localName())) {
        out += part;
    } else {
        AppendEscapedText(part, out);
    }
}

void AppendEscapedText(std::string_view text, std::string& out) {
    AppendEscaped(text, out, kTextSpecials);
}

void AppendEscapedAttribute(std::string_view value, std::string& out) {
    AppendEscaped(value, out, kAttrSpecials);
}

bool IsVoidElementName(std::string_view n) {
    return IsOneOf(
        n, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
            "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool IsRawTextElementName(std::string_view n) {
    return IsOneOf(n, {"style", "script", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

}  // namespace tabrix::page
