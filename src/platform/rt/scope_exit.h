// Work that must happen when a scope ends, however it ends (a return, an error): a flag put
// back, a stack entry popped.
#pragma once

#include <utility>

namespace tabrix::rt {

template <class F>
class [[nodiscard]] ScopeExit {
  public:
    explicit ScopeExit(F onExit) : onExit_(std::move(onExit)) {}
    ~ScopeExit() { onExit_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    F onExit_;
};

}  // namespace tabrix::rt
