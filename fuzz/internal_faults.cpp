// Linked into every fuzz target: a fault of the code that rt::Step suppressed (any exception
// other than rt::Error) is a finding, not something the input may cause silently; and in the
// sanitizer builds the address sanitizer reads the reports that are not this project's own from
// fuzz/asan.supp, however the target is started.
#include <cstdlib>

#include "platform/rt/error.h"

#ifndef TABRIX_FUZZ_SUPPRESSIONS
#error "TABRIX_FUZZ_SUPPRESSIONS names fuzz/asan.supp"
#endif

extern "C" const char* __asan_default_options() {
    return "suppressions=" TABRIX_FUZZ_SUPPRESSIONS;
}

namespace {

void AbortOnInternalFault(const tabrix::rt::StepReport& report) {
    // The line is on standard error already. A suppressed error is no finding (and is not asked
    // for).
    if (report.kind == tabrix::rt::StepReportKind::kInternalFault) {
        std::abort();
    }
}

const bool g_installed = [] {
    tabrix::rt::SetStepObserver({&AbortOnInternalFault, false});
    return true;
}();

}  // namespace
