#include "addin/shared/forms.h"

#include <algorithm>

namespace Forms {

namespace {

std::vector<void (*)()>& Drops() {
    static std::vector<void (*)()> drops;
    return drops;
}

}  // namespace

std::vector<tabrix::win::Form*>& Made() {
    static std::vector<tabrix::win::Form*> made;
    return made;
}

void Remember(tabrix::win::Form* dialog, void (*drop)()) {
    Made().push_back(dialog);
    Drops().push_back(drop);
}

bool AnyLoaded() {
    return std::any_of(Made().begin(), Made().end(),
                       [](const tabrix::win::Form* f) { return f->IsLoaded(); });
}

bool Renew() {
    if (AnyLoaded()) {
        return false;
    }
    // Taken out first: a dialog's destructor must not find itself still listed.
    const std::vector<void (*)()> drops = std::move(Drops());
    Drops().clear();
    Made().clear();
    for (void (*drop)() : drops) {
        drop();
    }
    return true;
}

}  // namespace Forms
