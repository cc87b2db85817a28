// Failures of the author's input: a box that needs an answer and finds none, an answer a box
// cannot take, input that ended while a loop waited for it.
//
// Such a failure throws rt::Error where it happens, and the dialogs' code often runs with errors
// suppressed, which would swallow it. So the first one is also kept here until taken: the console
// takes it after every line it runs and fails the script with it.
#pragma once

#include <optional>
#include <string>

namespace tabrix::win {

// Keeps `message` unless a fault is already kept.
void NoteInputFault(const std::string& message);
// The fault kept, if any, and forgets it.
std::optional<std::string> TakeInputFault();

}  // namespace tabrix::win
