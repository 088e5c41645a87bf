/*
 * Routes key and focus events straight to the objects or through a source that replaces the
 * window's, and reports them to an observer. windowInput() takes the window's side, while
 * deliverSourceInput() pulls events from the source until it has none left. Both paths end in
 * InputManager::deliver(), whose DeliveryScope does the reporting.
 */
#include "input/InputRouting.h"

#include <lumivex/input/InputManager.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>

#include <optional>

namespace lx {
namespace detail {
namespace {

// Not owned: it must stay alive until it is replaced or forgotten.
InputSource* source = nullptr;
InputObserver* observer = nullptr;
// How many deliveries are under way: only the outermost is observed.
int deliveriesUnderWay = 0;

// Empty for mouse and other events, which the observer therefore does not hear of.
std::optional<InputEvent> inputEventOf(const Event& event) {
    if (const auto* key = event.as<EventKeyboard>()) {
        return InputEvent{key->getKeyboardAction() == KEY_PRESSED ? InputEvent::Kind::KEY_PRESSED
                                                                  : InputEvent::Kind::KEY_RELEASED,
                          key->getKey()};
    }
    if (const auto* focus = event.as<EventFocus>()) {
        return InputEvent{focus->isLost() ? InputEvent::Kind::FOCUS_LOST : InputEvent::Kind::FOCUS_GAINED,
                          NO_KEY};
    }
    return std::nullopt;
}

void deliverInputEvent(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::KEY_PRESSED:
            InputManager::deliver(EventKeyboard(event.key, KEY_PRESSED));
            break;
        case InputEvent::Kind::KEY_RELEASED:
            InputManager::deliver(EventKeyboard(event.key, KEY_RELEASED));
            break;
        case InputEvent::Kind::FOCUS_LOST: InputManager::deliver(EventFocus(false)); break;
        case InputEvent::Kind::FOCUS_GAINED: InputManager::deliver(EventFocus(true)); break;
    }
}

} // namespace

void windowInput(const InputEvent& event) {
    if (source != nullptr) {
        source->windowInput(event);
    } else {
        deliverInputEvent(event);
    }
}

void deliverSourceInput() {
    if (source != nullptr) {
        source->passStarts();
    }
    // The source may be changed by what an event does.
    while (source != nullptr) {
        // An empty result ends the pass's input, so a source must return one at some point in each
        // pass.
        const std::optional<InputEvent> event = source->nextInput();
        if (!event) {
            break;
        }
        deliverInputEvent(*event);
    }
    // Told even without a source; pollInput() has handled the window's events by then.
    if (observer != nullptr) {
        observer->passInputTaken();
    }
}

void passEnded() {
    if (observer != nullptr) {
        observer->passEnded();
    }
}

DeliveryScope::DeliveryScope(const Event& event) {
    // Counted with or without an observer, since the destructor always counts down. When focus is
    // lost with two keys held, the focus event arrives at depth 0 and is reported; the two
    // releases it causes arrive at depth 1 and are not.
    if (deliveriesUnderWay++ == 0 && observer != nullptr) {
        if (const std::optional<InputEvent> input = inputEventOf(event)) {
            observer->inputDelivered(*input);
        }
    }
}

DeliveryScope::~DeliveryScope() { --deliveriesUnderWay; }

void forgetInputRouting() {
    source = nullptr;
    observer = nullptr;
    deliveriesUnderWay = 0;
}

} // namespace detail

// Defined here because the pointer is visible in this file alone.
void InputManager::setInputSource(InputSource* newSource) { detail::source = newSource; }

void InputManager::setInputObserver(InputObserver* newObserver) { detail::observer = newObserver; }

} // namespace lx
