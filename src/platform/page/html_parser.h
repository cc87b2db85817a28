// The HTML5 parser behind the page's tree. Every call of the parsing library stays in the one
// file that implements this header, so that another parser can take its place.
#pragma once

#include <string_view>
#include <vector>

namespace tabrix::page {

class Document;
class Element;
class Node;

namespace html_parser {

// Builds the tree of a whole page into an empty document. `utf8` must be valid UTF-8.
void ParseDocument(Document& doc, std::string_view utf8);

// Parses markup as the content of an element like `context` (nullptr: a BODY) and returns the
// top-level nodes, detached, in order. `utf8` must be valid UTF-8.
std::vector<Node*> ParseFragment(Document& doc, std::string_view utf8, const Element* context);

}  // namespace html_parser
}  // namespace tabrix::page
