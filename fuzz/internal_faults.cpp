// Linked into every fuzz target: a fault of the code that rt::Step suppressed (any exception
// other than rt::Error) is a finding, not something the input may cause silently.
#include <cstdlib>
#include <string_view>

#include "platform/rt/error.h"

namespace {

[[noreturn]] void AbortOnInternalFault(std::string_view) {
    // The line is on standard error already.
    std::abort();
}

const bool g_installed = [] {
    tabrix::rt::SetInternalFaultObserver(&AbortOnInternalFault);
    return true;
}();

}  // namespace
