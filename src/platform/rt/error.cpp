#include "platform/rt/error.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

namespace tabrix::rt {
namespace {

std::atomic<InternalFaultObserver> g_observer{nullptr};

std::string WhatOf(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

void ReportInternalFault(const SourcePlace& procedure) noexcept {
    try {
        std::string line = "internal fault in ";
        line += procedure.function_name();
        line += ": ";
        line += WhatOf(std::current_exception());
        // One line whatever the message holds, so a reader of standard error can count them.
        for (char& c : line) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        if (const InternalFaultObserver observer = g_observer.load()) {
            observer(line);
        }
    } catch (...) {
        // Out of memory while reporting: the statement is still skipped.
        std::fputs("internal fault (no memory to describe it)\n", stderr);
    }
}

Error OutOfMemory() {
    return Error(kErrOutOfMemory, "Out of memory");
}

InternalFaultObserver SetInternalFaultObserver(InternalFaultObserver observer) noexcept {
    return g_observer.exchange(observer);
}

}  // namespace tabrix::rt
