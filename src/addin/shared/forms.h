// The add-in's dialogs: one object per dialog class, made on first use, living until the add-in
// library goes away. Closing a dialog unloads only its window, so its own fields keep their
// values across openings while its controls reopen with their design values.
//
// A dialog that is loaded keeps the library in use: the editor may unload the library only
// when none is (AnyLoaded), and a library loaded again starts with new dialog objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/form.h"

namespace Forms {

// Every dialog object made so far, in the order of first use.
std::vector<tabrix::win::Form*>& Made();

// Records a dialog object just made, with what drops it again (for Renew).
void Remember(tabrix::win::Form* dialog, void (*drop)());

template <class Dialog>
std::unique_ptr<Dialog>& Slot() {
    static std::unique_ptr<Dialog> dialog;
    return dialog;
}

template <class Dialog>
Dialog& Get() {
    std::unique_ptr<Dialog>& dialog = Slot<Dialog>();
    if (!dialog) {
        dialog = std::make_unique<Dialog>();
        Remember(dialog.get(), [] { Slot<Dialog>().reset(); });
    }
    return *dialog;
}

// True while any dialog of the add-in is loaded.
bool AnyLoaded();

// Drops every dialog object, so that each is made anew at its next use, as in a library loaded
// again. False, and nothing dropped, while any dialog is loaded.
bool Renew();

}  // namespace Forms
