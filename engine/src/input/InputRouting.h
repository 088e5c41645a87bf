#pragma once

#include <lumivex/input/InputSource.h>

namespace lx {
class Event;
}

namespace lx::detail {

// Where input comes from and who sees it go by: the window's events, or a
// source that replaces them, and an observer of every delivery. The input
// manager calls these; its own file keeps only the window's side.

// A key or focus event of the window: delivered to the objects, or, while a
// source is in use, handed to the source instead.
void windowInput(const InputEvent& event);

// Delivers the pass's input from the source in use, if any, and tells the
// observer that the pass's input is taken.
void deliverSourceInput();

// Tells the observer, if any, that a pass has ended.
void passEnded();

// Marks one delivery of an event, from construction to destruction: the
// observer sees the keyboard and focus events delivered outside any other
// delivery, just before the objects do.
class DeliveryScope {
public:
    explicit DeliveryScope(const Event& event);
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
};

// No source and no observer, as in a fresh process.
void forgetInputRouting();

} // namespace lx::detail
