/*
 * The same file and text helpers, with file access going through the runtime's file system, so its
 * failures arrive as runtime errors.
 */
#include "addin/shared/modText.h"

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/rt/text.h"

namespace modText {

namespace rt = tabrix::rt;

bool FileExists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        throw rt::Error(rt::kErrBadFileName, rt::FileErrorText(rt::kErrBadFileName) + ": " + path);
    }
    try {
        // Opening reads nothing: it only shows that the file can be read.
        rt::Files().Read(path, 0);
        return true;
    } catch (const rt::Error& e) {
        // Only the file-not-found error gives false; every other error is rethrown to the caller.
        if (e.number() == rt::kErrFileNotFound) {
            return false;
        }
        throw;
    }
}

std::string ReadWholeFile(const std::string& path) {
    if (!FileExists(path)) {
        return {};
    }
    // A missing file gives an empty string, the same as an empty file.
    return rt::Cp1252ToUtf8(rt::ReadFile(rt::Files(), path));
}

std::string GetBetween(std::string_view text, std::string_view startMark,
                       std::string_view endMark) {
    const auto p1 = tabrix::rt::FindNoCase(text, startMark);
    if (p1 == std::string_view::npos) {
        return {};
    }
    const auto s = p1 + startMark.size();
    const auto p2 = tabrix::rt::FindNoCase(text, endMark, s);
    if (p2 == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(s, p2 - s));
}

}  // namespace modText
