// An event of a control or form: one handler, bound by the dialog that owns the control.
//
//   Command2.Click = [this] { Command2_Click(); };
//   Text1.KeyPress = [this](std::int16_t& KeyAscii) { Text1_KeyPress(KeyAscii); };
//
// Raising an event with no handler does nothing. The handler runs from a copy, so a handler may
// rebind or clear its own event while it runs; events may nest (a handler that raises its own
// event again runs the handler again, inside the first call).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace tabrix::win {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler) {
        handler_ = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    void operator()(Args... args) const {
        if (handler_) {
            Handler handler = handler_;
            handler(std::forward<Args>(args)...);
        }
    }

  private:
    Handler handler_;
};

// Mouse events: Button (1 left, 2 right, 4 middle), Shift (1 Shift, 2 Ctrl, 4 Alt), X, Y in the
// scale of the control that raises them.
using MouseEvent = Event<std::int16_t, std::int16_t, float, float>;
// KeyDown and KeyUp: KeyCode (by reference, 0 swallows it), Shift.
using KeyEvent = Event<std::int16_t&, std::int16_t>;
// KeyPress: KeyAscii (by reference, 0 swallows it).
using KeyPressEvent = Event<std::int16_t&>;

}  // namespace tabrix::win
