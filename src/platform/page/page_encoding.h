// A page's bytes and its text: reading the bytes of a page's encoding as UTF-8 text, which
// characters the encoding holds, and writing text back in it. Encodings are named as the page
// reader names them ("utf-8", "windows-1252", "shift_jis", "iso-2022-jp" ...).
//
// UTF-8, UTF-16 and Windows-1252 are converted here; the other single-byte encodings through
// the parser's table of their bytes; the multi-byte ones with the HTML standard's indexes
// (multibyte_encoding.h), as browsers read them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/page/serializer.h"

namespace tabrix::page {

// UTF-8 text kept as it is, except that each byte that is not part of a well-formed UTF-8
// sequence is read as the Windows-1252 character of that byte, so nothing is dropped.
std::string RepairUtf8(std::string_view bytes);

// Bytes of an encoding as UTF-8 text, nothing dropped: a byte that does not decode is read as
// its Windows-1252 character. A name the reader does not know reads as UTF-8.
std::string DecodeText(std::string_view bytes, std::string_view encoding);

// The characters an encoding can hold, each written as itself and read back unchanged; nullptr
// for an encoding that holds every character (UTF-8, UTF-16, a name the reader does not know).
std::unique_ptr<CharacterRepertoire> RepertoireOf(std::string_view encoding);

// UTF-8 text in an encoding (UTF-16 with its byte order mark). A character outside the
// encoding's repertoire is an rt::Error naming it; nothing is replaced.
std::string EncodeText(std::string_view utf8, std::string_view encoding);

}  // namespace tabrix::page
