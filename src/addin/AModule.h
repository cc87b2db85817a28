// Procedures the dialogs share: text rules, paths, and the shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace AModule {

// A file URL as a local path: "file:///home/a/b.gif" is "/home/a/b.gif" (the scheme dropped in
// any case); a text of 8 characters or fewer is left as it is, and "%20" is not decoded here.
std::string UrlToLocalPath(std::string_view s);

// True for a non-empty text made only of blanks, digits and the letters A-Z and a-z.
bool IsAlphaNumeric(std::string_view s);

// Every occurrence of a non-empty `find` replaced, ignoring case, left to right without overlap;
// the replacement is never searched again. An empty `find` leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl);

// Opens a file or address with the desktop's default handler; callers ignore the result.
std::int32_t ShellOpen(const std::string& path);

}  // namespace AModule
