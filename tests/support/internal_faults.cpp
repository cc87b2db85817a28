// Every test program links this: a fault of the code that rt::Step suppressed (any exception
// other than rt::Error) fails the test that ran into it, while the statement is still skipped
// as the procedure expects. Suppressed errors of the system are what the procedures mean to
// happen: this observer does not ask for them, and would never fail a test for one.
#include <gtest/gtest.h>

#include "platform/rt/error.h"

namespace {

void FailOnInternalFault(const tabrix::rt::StepReport& report) {
    if (report.kind == tabrix::rt::StepReportKind::kInternalFault) {
        ADD_FAILURE() << tabrix::rt::StepReportLine(report);
    }
}

const bool g_installed = [] {
    tabrix::rt::SetStepObserver({&FailOnInternalFault, false});
    return true;
}();

}  // namespace
