/*
 * Keeps the dialog objects that Forms::Get makes, side by side with the function that remakes each
 * one, so that Renew can put every dialog back to its first state.
 */
#include "addin/shared/forms.h"

#include <algorithm>

namespace Forms {

namespace {

std::vector<void (*)()>& Renewals() {
    static std::vector<void (*)()> renewals;
    return renewals;
}

}  // namespace

std::vector<tabrix::win::Form*>& Made() {
    static std::vector<tabrix::win::Form*> made;
    return made;
}

void Remember(tabrix::win::Form* dialog, void (*renew)()) {
    Made().push_back(dialog);
    Renewals().push_back(renew);
}

bool AnyLoaded() {
    return std::any_of(Made().begin(), Made().end(),
                       [](const tabrix::win::Form* f) { return f->IsLoaded(); });
}

bool Renew() {
    if (AnyLoaded()) {
        return false;
    }
    // Renewals run in the order of first use; Remember keeps them aligned with Made.
    for (void (*renew)() : Renewals()) {
        renew();
    }
    return true;
}

}  // namespace Forms
