// The smallest Lumivex game: a star crosses the window and the game ends
// when it leaves it, or when Escape is pressed.
#include <lumivex/Lumivex.h>

class Star : public lx::Object {
public:
    Star() {
        setType("Star");
        setPosition(lx::Vector(0, 16));
        setDirection(lx::Vector(1, 0)); // the world moves it one cell a pass
        setSpeed(1);
    }
    int eventHandler(const lx::Event* event) override {
        const auto* key = event->as<lx::EventKeyboard>();
        const bool escape = key != nullptr && key->getKey() == lx::ESCAPE;
        if (escape || event->as<lx::EventOut>() != nullptr) {
            lx::GameManager::getInstance().setGameOver(); // the loop ends after this pass
            return 1;
        }
        return 0;
    }
    int draw() override { return lx::DisplayManager::getInstance().drawCh(getPosition(), '*', lx::YELLOW); }
};

int main() {
    lx::GameManager& game = lx::GameManager::getInstance();
    if (game.startUp() != 0) { // the log, the window, input, the world, resources
        return 1;              // no window: the log says why, and nothing is left running
    }
    new Star;        // owned by the world from here on: never delete it
    game.run();      // one pass every 33 ms until the game-over flag is set
    game.shutDown(); // deletes the star, closes the window and the log
    return 0;
}
