#include "addin/AModule.h"

#include "platform/rt/text.h"
#include "platform/win/shell.h"

namespace AModule {

std::string UrlToLocalPath(std::string_view s) {
    // The path keeps its "/" separators here; only the scheme and host part "file://" goes, so
    // the path's own leading "/" stays.
    constexpr std::string_view kScheme = "file:///";
    if (s.size() > kScheme.size() && tabrix::rt::StartsWithNoCase(s, kScheme)) {
        s.remove_prefix(kScheme.size() - 1);
    }
    return std::string(s);
}

bool IsAlphaNumeric(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (char ch : s) {
        const bool ok = ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= 'a' && ch <= 'z');
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl) {
    if (find.empty()) {
        return std::string(text);
    }
    // Fold once; folding keeps byte offsets, so matches in the folded text are matches in the
    // original.
    const std::string folded = tabrix::rt::ToLower(text);
    const std::string needle = tabrix::rt::ToLower(find);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (auto p = folded.find(needle); p != std::string::npos; p = folded.find(needle, start)) {
        result.append(text.substr(start, p - start));
        result.append(repl);
        start = p + needle.size();
    }
    result.append(text.substr(start));
    return result;
}

std::int32_t ShellOpen(const std::string& path) {
    return tabrix::win::ShellOpen(path);
}

}  // namespace AModule
