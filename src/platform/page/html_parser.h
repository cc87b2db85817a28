// The HTML5 parser behind the page's tree. Every call of the parsing library stays in the one
// file that implements this header, so that another parser can take its place.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::page {

class Document;
class Element;
class Node;

namespace html_parser {

// The parsing library cannot fail an allocation cleanly (it would go on with a null pointer), so
// when its own allocation finds no memory the process ends: one line on standard error, exit
// status 1, no signal. While a ParserMemoryNote lives its line is the one written (the page
// being read, its size, the memory it needs); else "out of memory in the HTML parser".
class ParserMemoryNote {
  public:
    explicit ParserMemoryNote(std::string line);
    ~ParserMemoryNote();
    ParserMemoryNote(const ParserMemoryNote&) = delete;
    ParserMemoryNote& operator=(const ParserMemoryNote&) = delete;

  private:
    std::string line_;
    const std::string* previous_;
};

// For tests: every allocation of the parsing library from now on finds no memory (false: none).
void FailParserAllocationsForTests(bool fail);

// Builds the tree of a whole page into an empty document. `utf8` must be valid UTF-8.
void ParseDocument(Document& doc, std::string_view utf8);
// The same, letting go of the text as soon as the library has read it (it keeps copies of
// every text and value it gives).
void ParseDocument(Document& doc, std::string&& utf8);

// Parses markup as the content of an element like `context` (nullptr: a BODY) and returns the
// top-level nodes, detached, in order. `utf8` must be valid UTF-8.
std::vector<Node*> ParseFragment(Document& doc, std::string_view utf8, const Element* context);

// Parses a whole page with the library alone and drops the result: the lower bound that the
// page's own reading is measured against.
void ParseOnly(std::string_view utf8);

// The encoding a page's bytes declare in a META element, as a lower-case name ("utf-8",
// "windows-1252", "shift_jis" ...; "iso-8859-1" and "us-ascii" read as "windows-1252"), or ""
// when they declare none the parser knows.
std::string DeclaredEncoding(std::string_view bytes);

// The character of each byte of a single-byte encoding as the HTML standard's table gives it
// (U+FFFD for a byte the encoding leaves undefined); nothing for an encoding of several bytes a
// character or a name the parser does not know.
std::optional<std::array<char32_t, 256>> SingleByteTable(std::string_view encoding);

// The HTML standard's indexes of the multi-byte encodings as the parser ships them, brought up
// to date where browsers now read a code otherwise: the code point at each pointer, 0 where the
// index has none.
enum class EncodingIndex { kJis0208, kJis0212, kEucKr, kGb18030, kBig5 };
std::span<const unsigned long> IndexOf(EncodingIndex index);

// The ranges of gb18030's four-byte codes: each row the pointer and the code point a run of
// consecutive codes starts at, in rising order.
std::span<const unsigned long[2]> Gb18030Ranges();

}  // namespace html_parser
}  // namespace tabrix::page
