// A page file's bytes and the document they hold. Reading finds the page's encoding (a byte
// order mark, else the charset its META declares, else UTF-8 when the bytes are UTF-8 and
// Windows-1252 when they are not) and keeps the doctype; writing gives the bytes in that same
// encoding, each character the encoding cannot hold written as a numeric character reference.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/page/document.h"

namespace tabrix::page {

std::unique_ptr<Document> DocumentFromBytes(std::string_view bytes);
std::string DocumentToBytes(const Document& doc);

// The page's text in its encoding: the conversion DocumentToBytes applies to the serialisation
// (UTF-16 always with its byte order mark).
std::string EncodeText(std::string_view utf8, std::string_view encoding);
// Bytes of a named encoding as UTF-8 text, nothing dropped ("utf-8": RepairUtf8).
std::string DecodeText(std::string_view bytes, std::string_view encoding);

}  // namespace tabrix::page
