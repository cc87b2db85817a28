// Where the author's actions come from while the program waits for them.
//
// A loop that waits for input (a modal dialog's loop, a timer loop between its ticks) asks the
// current source for one step. A step is whatever the source does for one unit of input: the
// console reads and runs its next script line; a test's queue runs its next queued action. A
// step usually acts on a control, which posts events and lets them run, or queues an answer, or
// moves the virtual clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tabrix::win {

enum class InputStatus {
    kTaken,      // one step of input was taken and run
    kIdle,       // nothing arrived within the time offered; more may come later
    kExhausted,  // the source has ended: nothing more will ever come
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Takes and runs one step. `what` names the loop that waits (for messages); `timeoutMs`
    // is how long a source that reads a live terminal may wait before answering kIdle (none:
    // as long as it likes).
    virtual InputStatus Next(const std::string& what, std::optional<std::uint32_t> timeoutMs) = 0;
};

// A queue of steps that a test fills before it starts the code under test. An empty queue is
// an ended source: a loop that still waits then fails instead of hanging.
class QueueSource : public InputSource {
  public:
    using Step = std::function<void()>;
    void Push(Step step) { steps_.push_back(std::move(step)); }
    std::size_t size() const { return steps_.size(); }
    InputStatus Next(const std::string& what, std::optional<std::uint32_t> timeoutMs) override;

  private:
    std::deque<Step> steps_;
};

// A source whose steps come from a function: the console reads and runs its next line there.
class CallbackSource : public InputSource {
  public:
    using Callback =
        std::function<InputStatus(const std::string& what, std::optional<std::uint32_t>)>;
    explicit CallbackSource(Callback callback) : callback_(std::move(callback)) {}
    InputStatus Next(const std::string& what, std::optional<std::uint32_t> timeoutMs) override {
        return callback_ ? callback_(what, timeoutMs) : InputStatus::kExhausted;
    }

  private:
    Callback callback_;
};

// The source that waiting loops ask. Setting nullptr installs an empty (ended) source.
// Returns the previous one.
std::shared_ptr<InputSource> SetInputSource(std::shared_ptr<InputSource> source);
std::shared_ptr<InputSource> CurrentInputSource();

}  // namespace tabrix::win
