// File list box: the files of a real folder that match a pattern.
//
// Setting Path to a folder that does not exist fails (error 76) and keeps the old folder and
// list. Every regular file that matches is listed (not a symbolic link), whatever its name: this
// platform has no hidden files (a name starting with "." is a name like any other). Names are
// sorted without regard to case (then byte by byte), so the order is the same on every run. The
// pattern holds one or more masks separated by ";" with "*" and "?", compared without regard to
// case; "*.*" matches every name, with or without a dot.
#pragma once

#include <string>

#include "platform/win/list_box.h"

namespace tabrix::win {

class FileListBox : public ListControl {
  public:
    FileListBox(ControlOwner& owner, std::string name, Control* container = nullptr);

    const std::string& Path() const { return path_; }
    void SetPath(const std::string& path);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern);
    // Lists the folder again.
    void Refresh();
    // The chosen file's name, "" when none.
    std::string FileName() const { return List(ListIndex()); }

    Event<> PathChange;
    Event<> PatternChange;

    ControlInfo Describe() const override;
    void ResetForLoad() override;

  private:
    std::string path_;
    std::string pattern_ = "*.*";
};

// True when `name` matches one of the masks of `pattern` (see above).
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace tabrix::win
