// The HTML5 fragment serialisation of the page's tree: void elements without end tags,
// raw-text elements (SCRIPT, STYLE ...) with their text as it stands, other text and attribute
// values escaped, a NUL in a tag name written as U+FFFD (as the tokenizer reads it). An
// element's serialisation depends only on the element, so it occurs verbatim in the
// serialisation of every ancestor. Deep trees are walked without recursion.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::page {

class Node;

// The node with its content (outerHTML), or its content alone (innerHTML), appended to out.
void SerializeOuter(const Node& node, std::string& out);
void SerializeInner(const Node& node, std::string& out);

// The characters an encoding can hold, for a serialisation that is to be written in it.
class CharacterRepertoire {
  public:
    virtual ~CharacterRepertoire() = default;
    virtual std::string_view encodingName() const = 0;
    virtual bool holds(char32_t cp) const = 0;
};

// SerializeInner for text that is to be written in an encoding holding only `repertoire`. A
// character outside it is written as a numeric character reference where the parser decodes
// references (text and attribute values); anywhere else (raw text, comments, the doctype, tag
// and attribute names) it is an rt::Error naming the character and where it stands.
void SerializeInnerFor(const Node& node, const CharacterRepertoire& repertoire, std::string& out);

// Pieces, for serialising part of a tree: an element's start and end tags (a void element has
// no end tag), and the bytes [from, to) of a text node, escaped as its parent requires.
class CharacterData;
class Element;
void SerializeStartTag(const Element& element, std::string& out);
void SerializeEndTag(const Element& element, std::string& out);
void SerializeTextPart(const CharacterData& text, std::size_t from, std::size_t to,
                       std::string& out);

// HTML elements with no content and no end tag; and those whose text is not escaped.
bool IsVoidElementName(std::string_view localName);
bool IsRawTextElementName(std::string_view localName);

}  // namespace tabrix::page
