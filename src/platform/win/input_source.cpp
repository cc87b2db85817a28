/*
 * Holds the process-wide current input source, which starts as an empty QueueSource, and
 * implements the queue's step. QueueSource::Next ignores the loop name and timeout, and it pops
 * each step before running it.
 */
#include "platform/win/input_source.h"

#include <utility>

namespace tabrix::win {

InputStatus QueueSource::Next(const std::string&, std::optional<std::uint32_t>) {
    if (steps_.empty()) {
        return InputStatus::kExhausted;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // An empty step still counts as one step taken.
    if (step) {
        step();
    }
    return InputStatus::kTaken;
}

namespace {

std::shared_ptr<InputSource>& Slot() {
    static std::shared_ptr<InputSource> source = std::make_shared<QueueSource>();
    return source;
}

}  // namespace

std::shared_ptr<InputSource> SetInputSource(std::shared_ptr<InputSource> source) {
    // A null source is replaced by a fresh empty queue, so the slot is never null.
    if (!source) {
        source = std::make_shared<QueueSource>();
    }
    return std::exchange(Slot(), std::move(source));
}

std::shared_ptr<InputSource> CurrentInputSource() {
    return Slot();
}

}  // namespace tabrix::win
