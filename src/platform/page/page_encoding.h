// A page's bytes and its text: which encoding a page file is in, reading it as UTF-8 text, and
// writing text back in that encoding.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::page {

// UTF-8 text kept as it is, except that each byte that is not part of a well-formed UTF-8
// sequence is read as the Windows-1252 character of that byte, so nothing is dropped.
std::string RepairUtf8(std::string_view bytes);

}  // namespace tabrix::page
