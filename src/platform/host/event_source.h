// Events of the editor's objects, delivered to every bound sink.
//
// Subscribe returns a Subscription; the sink stays bound while the subscription lives, and
// Reset (or destroying it, or assigning another subscription to it) unbinds it, as setting an
// event member to nothing does. A subscription may outlive its source. Sinks are called in the
// order they were bound; a sink may unbind itself or others while the event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tabrix::host {

class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> source, std::function<void()> unbind)
        : source_(std::move(source)), unbind_(std::move(unbind)) {}
    Subscription(Subscription&& other) noexcept
        : source_(std::move(other.source_)), unbind_(std::exchange(other.unbind_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            source_ = std::move(other.source_);
            unbind_ = std::exchange(other.unbind_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unbinds the sink; nothing happens when it is already unbound or the source is gone.
    void Reset() noexcept {
        if (unbind_ && !source_.expired()) {
            unbind_();
        }
        unbind_ = nullptr;
        source_.reset();
    }
    bool Active() const { return unbind_ != nullptr && !source_.expired(); }

  private:
    std::weak_ptr<void> source_;
    std::function<void()> unbind_;
};

template <class... Args>
class EventSource {
  public:
    using Sink = std::function<void(Args...)>;

    EventSource() : state_(std::make_shared<State>()) {}
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    [[nodiscard]] Subscription Subscribe(Sink sink) {
        const std::uint64_t id = ++state_->next;
        state_->sinks.push_back({id, std::make_shared<Sink>(std::move(sink))});
        std::weak_ptr<State> weak = state_;
        return Subscription(weak, [weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->sinks, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Calls every sink bound when the raise starts and still bound when its turn comes.
    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = state_->sinks;
        for (const Entry& entry : snapshot) {
            if (IsBound(entry.id)) {
                (*entry.sink)(args...);
            }
        }
    }

    // Unbinds every sink (the editor does this before it unloads the code the sinks live in).
    void Clear() { state_->sinks.clear(); }
    std::size_t SinkCount() const { return state_->sinks.size(); }

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Sink> sink;
    };
    struct State {
        std::uint64_t next = 0;
        std::vector<Entry> sinks;
    };
    bool IsBound(std::uint64_t id) const {
        for (const Entry& e : state_->sinks) {
            if (e.id == id) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<State> state_;
};

}  // namespace tabrix::host
