// What the dialog platform shows the author, told to whoever listens (the console prints it)
// and kept in a log that tests read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tabrix::win {

enum class ShownKind {
    kDialogOpen,   // name, caption
    kDialogClose,  // name
    kMsgBox,       // title, text, style
    kInputBox,     // title, text = prompt
    kColorDialog,  // text = the colour it opened on, as #RRGGBB
    kOpenDialog,   // title, text = initial folder, detail = filter
    kSaveDialog,   // title, text = initial folder, detail = filter
};

struct Shown {
    ShownKind kind;
    std::string name;   // dialog name (dialog events)
    std::string title;  // caption of the dialog, or title of the box
    std::string text;
    std::int32_t style = 0;
    std::string detail;
};

// Called for every record, as it happens.
using DialogObserver = std::function<void(const Shown&)>;
// Returns the previous observer; an empty one stops telling.
DialogObserver SetDialogObserver(DialogObserver observer);

// Records and tells.
void ReportShown(Shown shown);

// The log of everything shown since the last ClearShownLog.
const std::vector<Shown>& ShownLog();
void ClearShownLog();

}  // namespace tabrix::win
