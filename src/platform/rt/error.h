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

// What Step does with an exception that is not an rt::Error, caught inside `procedure`: a fault of
// the code itself (an index out of range, a bad cast), which suppression must not hide. It writes
// one line to standard error, "internal fault in PROCEDURE: WHAT", and tells the observer. Call it
// only inside a catch block.
void ReportInternalFault(const SourcePlace& procedure) noexcept;

// Hears every internal fault line (without its end of line) after it was written; test programs
// make each one a failure. None by default; nullptr removes it. Gives the observer it replaces.
using InternalFaultObserver = void (*)(std::string_view line);
InternalFaultObserver SetInternalFaultObserver(InternalFaultObserver observer) noexcept;

// The error an allocation that found no memory stands for: "Out of memory".
Error OutOfMemory();

// Runs one statement with errors suppressed: the system's own errors (rt::Error) are swallowed
// and reported as false, and so is an allocation that found no memory, which is the system's
// error "Out of memory" and no fault of the code. Any other exception is swallowed too, so the
// next statement still runs, but it is reported as an internal fault of the procedure that
// called Step.
template <class F>
bool Step(F&& statement, const SourcePlace& procedure = SourcePlace::current()) noexcept {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (const Error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        ReportInternalFault(procedure);
        return false;
    }
}

}  // namespace tabrix::rt
