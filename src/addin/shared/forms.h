// The add-in's dialogs: one object per dialog class, made on first use, living until the add-in
// library goes away. Closing a dialog unloads only its window, so its own fields keep their
// values across openings while its controls reopen with their design values.
//
// A dialog that is loaded keeps the library in use: the editor may unload the library only
// when none is (AnyLoaded), and a library loaded again starts with new dialog objects.
#pragma once

#include <new>
#include <vector>

#include "platform/win/form.h"

namespace Forms {

// Every dialog object made so far, in the order of first use.
std::vector<tabrix::win::Form*>& Made();

// Records a dialog object just made, with what makes it anew in its place (for Renew).
void Remember(tabrix::win::Form* dialog, void (*renew)());

template <class Dialog>
Dialog& Get() {
    // A plain static: made on first use, after the platform's own lists of forms, so that it
    // goes before them when the library or the process ends.
    static Dialog dialog;
    static const bool made = (Remember(&dialog,
                                       [] {
                                           dialog.~Dialog();
                                           new (&dialog) Dialog();
                                       }),
                              true);
    (void)made;
    return dialog;
}

// True while any dialog of the add-in is loaded.
bool AnyLoaded();

// Makes every dialog object anew in its place, as a library loaded again would have it. False,
// and nothing changed, while any dialog is loaded.
bool Renew();

}  // namespace Forms
