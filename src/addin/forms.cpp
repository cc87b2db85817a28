/*
 * Keeps the list of dialog objects that Forms::Get records and tells whether any of them is
 * loaded.
 */
#include "addin/forms.h"

#include <algorithm>

namespace Forms {

std::vector<tabrix::win::Form*>& Made() {
    static std::vector<tabrix::win::Form*> made;
    return made;
}

bool AnyLoaded() {
    return std::any_of(Made().begin(), Made().end(),
                       [](const tabrix::win::Form* f) { return f->IsLoaded(); });
}

}  // namespace Forms
