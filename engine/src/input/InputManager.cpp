#include <lumivex/input/InputManager.h>

#include "core/FreshState.h"
#include "display/WindowAccess.h"
#include "input/InputRouting.h"
#include "input/KeyMap.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/world/EventFocus.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/WorldManager.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace lx {
namespace {

Vector pixelsToCells(int pixelX, int pixelY) { return detail::windowPointToCell(pixelX, pixelY); }

MouseButton toEngineButton(sf::Mouse::Button button) {
    switch (button) {
        case sf::Mouse::Left: return LEFT_BUTTON;
        case sf::Mouse::Right: return RIGHT_BUTTON;
        case sf::Mouse::Middle: return MIDDLE_BUTTON;
        default: return NO_BUTTON;
    }
}

// F11 and Alt+Enter belong to the engine in every game.
bool togglesFullScreen(const sf::Event::KeyEvent& key) {
    return key.code == sf::Keyboard::F11 || (key.code == sf::Keyboard::Enter && key.alt);
}

// The key whose press last toggled full screen: its release is the engine's
// too, or objects would see a release without a press.
sf::Keyboard::Key fullScreenKey = sf::Keyboard::Unknown;

void keyPressed(const sf::Event::KeyEvent& key) {
    if (togglesFullScreen(key)) {
        fullScreenKey = key.code;
        detail::toggleFullScreen();
        return;
    }
    // Pressed again before its release came: that release went to the
    // window that full screen replaced.
    if (key.code == fullScreenKey) {
        fullScreenKey = sf::Keyboard::Unknown;
    }
    detail::windowInput({InputEvent::Kind::KEY_PRESSED, toEngineKey(key.code)});
}

void keyReleased(const sf::Event::KeyEvent& key) {
    if (key.code == fullScreenKey) {
        fullScreenKey = sf::Keyboard::Unknown;
        return;
    }
    detail::windowInput({InputEvent::Kind::KEY_RELEASED, toEngineKey(key.code)});
}

void handleWindowEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::Closed: GameManager::getInstance().setGameOver(); break;
        case sf::Event::GainedFocus:
            // The display skips frames that draw what the window already
            // shows. Without a compositor the window system keeps no copy of
            // a window's pixels: what another window covered is lost, and a
            // window coming back to the front usually regains focus too.
            DisplayManager::getInstance().repaintNextFrame();
            detail::windowInput({InputEvent::Kind::FOCUS_GAINED, NO_KEY});
            break;
        case sf::Event::LostFocus: detail::windowInput({InputEvent::Kind::FOCUS_LOST, NO_KEY}); break;
        case sf::Event::Resized: detail::windowResized(event.size.width, event.size.height); break;
        case sf::Event::KeyPressed: keyPressed(event.key); break;
        case sf::Event::KeyReleased: keyReleased(event.key); break;
        case sf::Event::MouseMoved:
            InputManager::deliver(
                EventMouse(MOUSE_MOVED, NO_BUTTON, pixelsToCells(event.mouseMove.x, event.mouseMove.y)));
            break;
        case sf::Event::MouseButtonPressed:
            InputManager::deliver(EventMouse(MOUSE_CLICKED, toEngineButton(event.mouseButton.button),
                                             pixelsToCells(event.mouseButton.x, event.mouseButton.y)));
            break;
        default: break;
    }
}

} // namespace

InputManager::InputManager() {
    detail::setFreshHook(detail::FreshStep::INPUT, [] {
        InputManager& input = getInstance();
        input.setStarted(false);
        input.held.fill(false);
        fullScreenKey = sf::Keyboard::Unknown;
        detail::forgetInputRouting();
    });
}

InputManager& InputManager::getInstance() {
    static InputManager instance;
    return instance;
}

int InputManager::startUp() {
    const LogManager& log = LogManager::getInstance();
    log.writeLog("InputManager::startUp()");
    sf::RenderWindow* window = detail::displayWindow();
    if (window == nullptr) {
        log.writeLog("InputManager::startUp(): No window created.");
        return -1;
    }
    // One press and one release per key, however long it is held.
    window->setKeyRepeatEnabled(false);
    setStarted(true);
    return 0;
}

void InputManager::shutDown() {
    sf::RenderWindow* window = detail::displayWindow();
    if (window != nullptr) {
        window->setKeyRepeatEnabled(true);
    }
    LogManager::getInstance().writeLog("InputManager::shutDown()");
    setStarted(false);
}

void InputManager::pollInput() {
    if (sf::RenderWindow* window = detail::displayWindow(); window != nullptr && windowDue()) {
        sf::Event event{};
        while (window->pollEvent(event)) {
            handleWindowEvent(event);
        }
    }
    detail::deliverSourceInput();
}

// The window library is asked at least every half second all the same, for
// whatever it may keep to itself.
bool InputManager::windowDue() {
    constexpr int PASSES_BETWEEN_CERTAIN_POLLS = 15;
    if (detail::windowMayHaveEvents() || ++passesSinceWindowPolled >= PASSES_BETWEEN_CERTAIN_POLLS) {
        passesSinceWindowPolled = 0;
        return true;
    }
    return false;
}

void InputManager::deliver(const Event& event) {
    const detail::DeliveryScope scope(event);
    InputManager& input = getInstance();
    if (const auto* key = event.as<EventKeyboard>()) {
        if (key->getKey() >= 0 && key->getKey() < KEY_COUNT) {
            input.held[static_cast<std::size_t>(key->getKey())] = key->getKeyboardAction() == KEY_PRESSED;
        }
    } else if (const auto* focus = event.as<EventFocus>(); focus != nullptr && focus->isLost()) {
        input.releaseHeldKeys();
    }
    WorldManager::getInstance().sendEvent(&event);
}

void InputManager::releaseHeldKeys() {
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (held[static_cast<std::size_t>(key)]) {
            deliver(EventKeyboard(static_cast<Key>(key), KEY_RELEASED));
        }
    }
}

bool InputManager::isKeyDown(Key key) const {
    return key >= 0 && key < KEY_COUNT && held[static_cast<std::size_t>(key)];
}

} // namespace lx
