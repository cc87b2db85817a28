/*
 * Keeps only the first input fault reported, in a function-local optional, until TakeInputFault
 * hands it back and empties it.
 */
#include "platform/win/input_fault.h"

#include <utility>

namespace tabrix::win {
namespace {

std::optional<std::string>& Kept() {
    static std::optional<std::string> fault;
    return fault;
}

}  // namespace

void NoteInputFault(const std::string& message) {
    if (!Kept()) {
        Kept() = message;
    }
}

std::optional<std::string> TakeInputFault() {
    return std::exchange(Kept(), std::nullopt);
}

}  // namespace tabrix::win
