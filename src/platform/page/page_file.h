// A page file's bytes and the document they hold. Reading finds the page's encoding (a byte
// order mark, else the charset its META declares, else UTF-8 when the bytes are UTF-8 and
// Windows-1252 when they are not) and keeps the doctype; writing gives the bytes in that same
// encoding (page_encoding.h), each character as itself where the encoding holds it, else as a
// numeric character reference where the parser reads one (text and attribute values); anywhere
// else such a character fails the write with an rt::Error, and nothing is written.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/page/document.h"
#include "platform/page/page_encoding.h"

namespace tabrix::page {

std::unique_ptr<Document> DocumentFromBytes(std::string_view bytes);
// The same for bytes read for the purpose (a file's), which it takes: they are let go as soon
// as the parser has read them, before the page's tree is built, so that a large page's bytes
// and its whole tree are never held at once.
std::unique_ptr<Document> DocumentFromFileBytes(std::string bytes);
std::string DocumentToBytes(const Document& doc);

}  // namespace tabrix::page
