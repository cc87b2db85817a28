// The add-in's dialogs: one object per dialog class, made on first use, living until the add-in
// library goes away. Closing a dialog unloads only its window, so its own fields keep their
// values across openings while its controls reopen with their design values.
#pragma once

namespace Forms {

template <class Dialog>
Dialog& Get() {
    static Dialog dialog;
    return dialog;
}

}  // namespace Forms
