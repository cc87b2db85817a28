// Every test program links this: a fault of the code that rt::Step suppressed (any exception
// other than rt::Error) fails the test that ran into it, while the statement is still skipped
// as the procedure expects.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/rt/error.h"

namespace {

void FailOnInternalFault(std::string_view line) {
    ADD_FAILURE() << std::string(line);
}

const bool g_installed = [] {
    tabrix::rt::SetInternalFaultObserver(&FailOnInternalFault);
    return true;
}();

}  // namespace
