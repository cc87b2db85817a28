/*
 * Keeps the process-wide observer and the flag saying whether it wants suppressed errors, and
 * builds and delivers the reports of Step and ReportCaught. Internal faults always go to standard
 * error and then to any observer; suppressed errors reach only an observer that asked, and nothing
 * that observer throws escapes.
 */
#include "platform/rt/error.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

namespace tabrix::rt {
namespace {

std::atomic<StepObserver> g_observer{nullptr};
std::atomic<bool> g_suppressedErrors{false};

// Rethrowing is the only way to reach an exception_ptr's message; what() is copied into the result
// before the caught object goes.
std::string WhatOf(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

// One line whatever the parts hold, so a reader of standard error or of a trace can count them.
void AppendOnOneLine(std::string& line, std::string_view part) {
    for (const char c : part) {
        line += c == '\n' || c == '\r' ? ' ' : c;
    }
}

}  // namespace

Error::~Error() = default;

std::string StepReportLine(const StepReport& report) {
    // Example: error 53 with text "File not found" in procedure f reads "suppressed error in f: 53
    // File not found".
    std::string line = report.kind == StepReportKind::kInternalFault ? "internal fault in "
                                                                     : "suppressed error in ";
    AppendOnOneLine(line, report.procedure);
    line += ": ";
    if (report.kind == StepReportKind::kSuppressedError) {
        line += std::to_string(report.number);
        line += ' ';
    }
    AppendOnOneLine(line, report.text);
    return line;
}

void ReportInternalFault(const SourcePlace& procedure) noexcept {
    try {
        const std::string what = WhatOf(std::current_exception());
        // The report's views point into what and the function name, so an observer must copy
        // anything it keeps past the call.
        const StepReport report{StepReportKind::kInternalFault, procedure.function_name(), 0, what};
        const std::string line = StepReportLine(report);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        if (const StepObserver observer = g_observer.load()) {
            observer(report);
        }
    } catch (...) {
        // Out of memory while reporting: the statement is still skipped.
        std::fputs("internal fault (no memory to describe it)\n", stderr);
    }
}

Error OutOfMemory() {
    return Error(kErrOutOfMemory, "Out of memory");
}

void ReportSuppressedError(const Error& error, const SourcePlace& procedure) noexcept {
    // Checked again here, because Step's check is a relaxed load and ReportCaught makes none.
    if (!g_suppressedErrors.load()) {
        return;
    }
    if (const StepObserver observer = g_observer.load()) {
        try {
            observer({StepReportKind::kSuppressedError, procedure.function_name(), error.number(),
                      error.what()});
        } catch (...) {
            // A listener that cannot take the report changes nothing of the skip.
        }
    }
}

void ReportCaught(const SourcePlace& procedure) noexcept {
    try {
        // Rethrows the exception being handled; a std::bad_alloc lands in the second branch as an
        // internal fault.
        throw;
    } catch (const Error& error) {
        ReportSuppressedError(error, procedure);
    } catch (...) {
        ReportInternalFault(procedure);
    }
}

StepListener SetStepObserver(StepListener listener) noexcept {
    StepListener previous;
    // Cleared before the swap, so no suppressed report reaches an observer that did not ask; set
    // again only for a non-null observer.
    previous.suppressedErrors = g_suppressedErrors.exchange(false);
    previous.observer = g_observer.exchange(listener.observer);
    g_suppressedErrors.store(listener.suppressedErrors && listener.observer != nullptr);
    return previous;
}

bool SuppressedErrorsHeard() noexcept {
    return g_suppressedErrors.load(std::memory_order_relaxed);
}

}  // namespace tabrix::rt
