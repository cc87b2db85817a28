// Errors of the platform and of the add-in's own procedures.
//
// Every failing call of the platform throws rt::Error, carrying the error number the editor's
// platform would have raised and a readable description. The add-in's procedures that run "with
// errors suppressed" wrap each statement in rt::Step, which skips a failing statement and goes on.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace tabrix::rt {

// Error numbers shared by the platform and the add-in.
enum ErrorNumber : int {
    kErrInvalidCall = 5,       // invalid procedure call or argument
    kErrOverflow = 6,          // a 16- or 32-bit integer result out of range
    kErrSubscript = 9,         // subscript out of range (an item that is not there)
    kErrTypeMismatch = 13,     // a value of the wrong kind (a cast that fails)
    kErrBadFileName = 52,      // bad file name or number
    kErrFileNotFound = 53,     // file not found
    kErrFileExists = 58,       // file already exists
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

// Runs one statement with errors suppressed: any exception is swallowed and reported as false.
template <class F>
bool Step(F&& statement) noexcept {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tabrix::rt
