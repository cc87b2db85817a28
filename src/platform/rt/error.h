// Errors of the platform and of the add-in's own procedures.
//
// Every failing call of the platform throws rt::Error, carrying the error number the editor's
// platform would have raised and a readable description. The add-in's procedures that run "with
// errors suppressed" wrap each statement in rt::Step, which skips a failing statement and goes on.
#pragma once

#include <new>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tabrix::rt {

// Error numbers shared by the platform and the add-in.
enum ErrorNumber : int {
    kErrInvalidCall = 5,       // invalid procedure call or argument
    kErrOverflow = 6,          // a 16- or 32-bit integer result out of range
    kErrOutOfMemory = 7,       // out of memory (an allocation found no memory)
    kErrSubscript = 9,         // subscript out of range (an item that is not there)
    kErrTypeMismatch = 13,     // a value of the wrong kind (a cast that fails)
    kErrBadFileName = 52,      // bad file name or number
    kErrFileNotFound = 53,     // file not found
    kErrFileExists = 58,       // file already exists
    kErrDiskFull = 61,         // disk full (no space left, or the quota is used up)
    kErrInputPastEnd = 62,     // input past end of file
    kErrPermission = 70,       // permission denied
    kErrPathFileAccess = 75,   // path/file access error (a folder where a file was expected)
    kErrPathNotFound = 76,     // path not found
    kErrObjectRequired = 424,  // object required (an empty reference was used)
    kErrNotSupported = 438,    // object doesn't support this property or method
    kErrNoInput = 1000,        // a loop waited for input and the input source was exhausted
    kErrCancel = 32755,        // a common dialog was cancelled with CancelError set
};

class Error : public std::runtime_error {
  public:
    Error(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    // Out of line, so that the type's identity (what catching it across a library compares)
    // lives in the platform library alone.
    ~Error() override;
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    int number() const noexcept { return number_; }

  private:
    int number_;
};

// A reference that must not be empty: a call through an empty object reference is the error
// "Object required", never a crash.
template <class Pointer>
Pointer&& Require(Pointer&& reference) {
    if (!reference) {
        throw Error(kErrObjectRequired, "Object required");
    }
    return std::forward<Pointer>(reference);
}

// Where a Step was written, for the line that names its procedure: std::source_location where
// the standard library has it; a compiler whose library cannot give it (clang 14 with the GNU
// library of its time) names the function alone.
#if defined(__cpp_lib_source_location)
using SourcePlace = std::source_location;
#else
class SourcePlace {
  public:
    static constexpr SourcePlace current(const char* function = __builtin_FUNCTION()) noexcept {
        return SourcePlace(function);
    }
    constexpr const char* function_name() const noexcept { return function_; }

  private:
    constexpr explicit SourcePlace(const char* function) : function_(function) {}
    const char* function_;
};
#endif

// What a statement skipped by Step leaves behind, for whoever listens (the console's trace, the
// test programs, the fuzz targets).
enum class StepReportKind {
    // An exception that is not an rt::Error: a fault of the code itself (an index out of range, a
    // bad cast), which suppression must not hide.
    kInternalFault,
    // An rt::Error, suppressed as the procedure means it to be: no fault, only heard while an
    // observer asked for these (SetStepObserver).
    kSuppressedError,
};

struct StepReport {
    StepReportKind kind;
    std::string_view procedure;  // the function that called Step
    int number;                  // the error number; 0 for an internal fault
    std::string_view text;       // the error's description, or what the fault says
};

// The one line a report reads as: "internal fault in PROCEDURE: WHAT", or
// "suppressed error in PROCEDURE: NUMBER TEXT"; line breaks of the parts become blanks.
std::string StepReportLine(const StepReport& report);

// Hears what Step and the other suppressing places report. Internal faults are always heard;
// suppressed errors only when `suppressedErrors` was set with it, and only then is their report
// built at all, so a statement that fails while nobody listens costs no more than the skip. None
// by default; nullptr removes it. Gives the observer it replaces, to be put back.
using StepObserver = void (*)(const StepReport& report);
struct StepListener {
    StepObserver observer = nullptr;
    bool suppressedErrors = false;
};
StepListener SetStepObserver(StepListener listener) noexcept;
// Whether the observer hears suppressed errors now.
bool SuppressedErrorsHeard() noexcept;

// What Step does with an exception that is not an rt::Error, caught inside `procedure`: it
// writes the internal fault line to standard error and tells the observer. Call it only inside a
// catch block.
void ReportInternalFault(const SourcePlace& procedure) noexcept;
// Tells the observer of an rt::Error suppressed inside `procedure`, when it asked for these.
void ReportSuppressedError(const Error& error, const SourcePlace& procedure) noexcept;
// For a place that swallows whatever a call throws (`catch (...)`), so that it reports as Step
// does: an rt::Error as a suppressed error, anything else as an internal fault. Call it only
// inside a catch block.
void ReportCaught(const SourcePlace& procedure = SourcePlace::current()) noexcept;

// The error an allocation that found no memory stands for: "Out of memory".
Error OutOfMemory();

// Runs one statement with errors suppressed: the system's own errors (rt::Error) are swallowed
// and reported as false (and heard as suppressed errors by an observer that asked), and so is
// an allocation that found no memory, which is the system's error "Out of memory" and no fault of
// the code. Any other exception is swallowed too, so the next statement still runs, but it is
// reported as an internal fault of the procedure that called Step.
template <class F>
bool Step(F&& statement, const SourcePlace& procedure = SourcePlace::current()) noexcept {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (const Error& error) {
        if (SuppressedErrorsHeard()) {
            ReportSuppressedError(error, procedure);
        }
        return false;
    } catch (const std::bad_alloc&) {
        if (SuppressedErrorsHeard()) {
            ReportSuppressedError(OutOfMemory(), procedure);
        }
        return false;
    } catch (...) {
        ReportInternalFault(procedure);
        return false;
    }
}

}  // namespace tabrix::rt
