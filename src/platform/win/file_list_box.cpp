/*
 * Fills a list box with a real folder's files. SetPath and SetPattern store the new value and call
 * Refresh, which clears the list and adds the names ListFolder returns: the folder's files that
 * MatchesPattern accepts, sorted by lower-cased name. MatchesPattern splits the pattern on ';',
 * trims each mask and tries MatchMask on lower-cased text. The change events fire only when the
 * value differs and Design() is not running.
 */
#include "platform/win/file_list_box.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/rt/text.h"

namespace tabrix::win {
namespace {

// Each '*' records its mask position in star and the name position in mark. On a mismatch,
// matching resumes just after the star, with one more name character swallowed. For example, 'a*c'
// against 'abbc' fails twice on 'b', mark moves to 3, and then 'c' matches.
bool MatchMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*" || mask == "*") {
        return true;
    }
    // Backtracking match on folded text.
    const std::string n = rt::ToLower(name);
    const std::string m = rt::ToLower(mask);
    std::size_t ni = 0, mi = 0, star = std::string::npos, mark = 0;
    while (ni < n.size()) {
        if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
            ++ni;
            ++mi;
        } else if (mi < m.size() && m[mi] == '*') {
            star = mi++;
            mark = ni;
        } else if (star != std::string::npos) {
            mi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so 'abc*' still matches 'abc'.
    while (mi < m.size() && m[mi] == '*') {
        ++mi;
    }
    return mi == m.size();
}

std::vector<std::string> ListFolder(const std::string& path, const std::string& pattern) {
    std::vector<std::string> names;
    std::vector<std::string> files;
    rt::Step([&] { files = rt::ListFinishedFiles(rt::Files(), path); });
    for (std::string& name : files) {
        if (MatchesPattern(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = rt::ToLower(a);
        const std::string fb = rt::ToLower(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    std::size_t start = 0;
    // An empty pattern, or a trailing ';', gives an empty mask, which is skipped, so an empty
    // pattern matches nothing.
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string::npos) {
            end = pattern.size();
        }
        const std::string mask = rt::Trim(std::string_view(pattern).substr(start, end - start));
        if (!mask.empty() && MatchMask(name, mask)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

FileListBox::FileListBox(ControlOwner& owner, std::string name, Control* container)
    : ListControl(owner, std::move(name), "filelist", container) {
    std::error_code ec;
    path_ = std::filesystem::current_path(ec).string();
}

void FileListBox::SetPath(const std::string& path) {
    bool folder = false;
    rt::Step([&] { folder = rt::KindOf(rt::Files(), path) == rt::FileKind::Folder; });
    // Checks before anything changes, so an empty or missing folder leaves path_ and the list as
    // they were.
    if (path.empty() || !folder) {
        throw rt::Error(rt::kErrPathNotFound, "path not found: " + path);
    }
    const bool changed = path != path_;
    path_ = path;
    // Refresh runs even for the same path, so setting it again re-lists the folder without raising
    // PathChange.
    Refresh();
    if (changed && !Designing()) {
        PathChange();
    }
}

void FileListBox::SetPattern(const std::string& pattern) {
    const bool changed = pattern != pattern_;
    pattern_ = pattern;
    Refresh();
    if (changed && !Designing()) {
        PatternChange();
    }
}

void FileListBox::Refresh() {
    Clear();
    for (const std::string& name : ListFolder(path_, pattern_)) {
        AddItem(name);
    }
}

ControlInfo FileListBox::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = path_;
    return info;
}

// Every load goes back to the working folder and '*.*' and lists them, raising neither change
// event.
void FileListBox::ResetForLoad() {
    ListControl::ResetForLoad();
    std::error_code ec;
    path_ = std::filesystem::current_path(ec).string();
    pattern_ = "*.*";
    Refresh();
}

}  // namespace tabrix::win
