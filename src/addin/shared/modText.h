// File and text procedures the dialogs share.
#pragma once

#include <string>
#include <string_view>

namespace modText {

// True when the file can be opened for reading; false only when it is not found. Any other
// failure (a missing folder, a name that is no regular file, no permission, a bad name) is thrown
// as tabrix::rt::Error with its reason.
bool FileExists(const std::string& path);

// The whole file, each byte one Windows-1252 character; "" when the file does not exist.
// Errors other than not-found reach the caller.
std::string ReadWholeFile(const std::string& path);

// The text between the first `startMark` and the next `endMark` after it, ignoring case; ""
// when either is missing.
std::string GetBetween(std::string_view text, std::string_view startMark, std::string_view endMark);

}  // namespace modText
