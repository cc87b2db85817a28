// The add-in's dialogs: one object per dialog class, made on first use, living until the add-in
// library goes away. Closing a dialog unloads only its window, so its own fields keep their
// values across openings while its controls reopen with their design values.
//
// A dialog that is loaded keeps the library in use: the editor may unload the library only
// when none is (AnyLoaded), and a library loaded again starts with new dialog objects.
#pragma once

#include <vector>

#include "platform/win/form.h"

namespace Forms {

// Every dialog object made so far, in the order of first use.
std::vector<tabrix::win::Form*>& Made();

template <class Dialog>
Dialog& Get() {
    static Dialog dialog;
    static const bool made = (Made().push_back(&dialog), true);
    (void)made;
    return dialog;
}

// True while any dialog of the add-in is loaded.
bool AnyLoaded();

}  // namespace Forms
