/*
 * File and text helpers for the dialogs: an existence test that turns system errors into runtime
 * errors naming the path, a whole-file read that converts Windows-1252 bytes to UTF-8, and a
 * case-insensitive search for the text between two marks.
 */
#include "addin/modText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace modText {
namespace {

using tabrix::rt::Error;

[[noreturn]] void ThrowOpenError(const std::string& path, int number, const char* reason) {
    throw Error(number, std::string(reason) + ": " + path);
}

}  // namespace

bool FileExists(const std::string& path) {
    // An empty name, or one holding a NUL byte, cannot reach the system call, so it is a bad file
    // name.
    if (path.empty() || path.find('\0') != std::string::npos) {
        ThrowOpenError(path, tabrix::rt::kErrBadFileName, "Bad file name");
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            // Not found is an answer; a missing folder on the way is an error of its own.
            const auto parent = std::filesystem::path(path).parent_path();
            std::error_code ec;
            // A bare name has no parent and counts as being in an existing folder: a missing
            // "a.txt" gives false, while "/no/dir/a.txt" gives path not found.
            if (parent.empty() || std::filesystem::is_directory(parent, ec)) {
                return false;
            }
            ThrowOpenError(path, tabrix::rt::kErrPathNotFound, "Path not found");
        }
        if (error == ENOTDIR) {
            ThrowOpenError(path, tabrix::rt::kErrPathNotFound, "Path not found");
        }
        if (error == EACCES) {
            ThrowOpenError(path, tabrix::rt::kErrPermission, "Permission denied");
        }
        if (error == ENAMETOOLONG) {
            ThrowOpenError(path, tabrix::rt::kErrBadFileName, "Bad file name");
        }
        ThrowOpenError(path, tabrix::rt::kErrPathFileAccess, std::strerror(error));
    }
    // A folder is not a file, so it gives an access error rather than true.
    if (S_ISDIR(info.st_mode)) {
        ThrowOpenError(path, tabrix::rt::kErrPathFileAccess, "Path/File access error");
    }
    // Opening shows the file is readable; stat alone succeeds on files the process may not read.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ThrowOpenError(path, tabrix::rt::kErrPermission, "Permission denied");
    }
    return true;
}

std::string ReadWholeFile(const std::string& path) {
    if (!FileExists(path)) {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Only bad() counts as a read failure; reaching the end sets other flags.
    if (file.bad()) {
        throw Error(tabrix::rt::kErrPathFileAccess, "Cannot read: " + path);
    }
    return tabrix::rt::Cp1252ToUtf8(bytes);
}

std::string GetBetween(std::string_view text, std::string_view startMark,
                       std::string_view endMark) {
    const auto p1 = tabrix::rt::FindNoCase(text, startMark);
    if (p1 == std::string_view::npos) {
        return {};
    }
    const auto s = p1 + startMark.size();
    // The end mark is searched only after the start mark, so "<b>Hi</B>" with "<B>" and "</b>"
    // gives "Hi"; if either mark is missing the result is empty.
    const auto p2 = tabrix::rt::FindNoCase(text, endMark, s);
    if (p2 == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(s, p2 - s));
}

}  // namespace modText
