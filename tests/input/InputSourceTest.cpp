/*
 * Checks that input can come from a scripted source instead of a window, and that an observer sees
 * what is delivered. The GameManager starts without a window and runs a set number of passes; in
 * each one the InputManager draws the source's events until none is left, and they reach the
 * objects as events. The helper classes turn keys, pass ends and sleeps into words and counts that
 * can be compared. Sources, observers and time sources are handed over as plain pointers to locals
 * of the test.
 */
#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/TimeSource.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/InputSource.h>
#include <lumivex/input/KeyNames.h>
#include <lumivex/world/EventKeyboard.h>
#include <lumivex/world/EventMouse.h>
#include <lumivex/world/EventStep.h>

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using Kind = InputEvent::Kind;

// Gives a list of events per pass, then nothing.
class ScriptedSource : public InputSource {
public:
    // Drops what is left of the pass before, then moves the next entry of the script into place.
    // With the script used up the pass stays empty, so extra passes are harmless.
    void passStarts() override {
        pass.clear();
        if (!script.empty()) {
            pass.assign(script.front().begin(), script.front().end());
            script.pop_front();
        }
    }
    // An empty result ends the input of this pass, not of the source: the next passStarts() may
    // fill the queue again.
    std::optional<InputEvent> nextInput() override {
        if (pass.empty()) {
            return std::nullopt;
        }
        const InputEvent event = pass.front();
        pass.pop_front();
        return event;
    }
    void windowInput(const InputEvent& event) override { fromWindow.push_back(event); }

    std::deque<std::vector<InputEvent>> script;
    std::vector<InputEvent> fromWindow;
    std::deque<InputEvent> pass;
};

// Writes what it sees as words: "+left", "-e", "|" for the end of a pass.
class WordObserver : public InputObserver {
public:
    void inputDelivered(const InputEvent& event) override {
        // Focus events carry no key to name, so they are written and left before the key's name is
        // looked up.
        if (event.kind == Kind::FOCUS_LOST || event.kind == Kind::FOCUS_GAINED) {
            words.emplace_back(event.kind == Kind::FOCUS_LOST ? "focus-out" : "focus-in");
            return;
        }
        std::string word(1, event.kind == Kind::KEY_PRESSED ? '+' : '-');
        words.push_back(word.append(keyName(event.key)));
    }
    void passEnded() override { words.emplace_back("|"); }

    std::vector<std::string> words;
};

// Counts sleeps; time stands still.
class CountingTime : public TimeSource {
public:
    std::int64_t nowMicroseconds() override { return 0; }
    void sleepMilliseconds(std::int64_t) override { ++sleeps; }
    int sleeps = 0;
};

class InputSourceTest : public EngineTest {
protected:
    // Keys as "+left" words with the step count of the pass they came in.
    Recorder* keyWatcher() {
        // The handler writes into the fixture's list through the captured this, so it may only run
        // while the fixture exists.
        auto* watcher = new Recorder;
        watcher->onEvent = [this](const Event& event) {
            if (const auto* key = event.as<EventKeyboard>()) {
                std::string word = std::to_string(GameManager::getInstance().getStepCount());
                word.push_back(key->getKeyboardAction() == KEY_PRESSED ? '+' : '-');
                seen.push_back(word.append(keyName(key->getKey())));
            }
        };
        return watcher;
    }

    std::vector<std::string> seen;
};

TEST_F(InputSourceTest, ASourceGivesEachPassItsEventsInOrder) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUpWithoutWindow(), 0);
    keyWatcher();
    ScriptedSource source;
    source.script = {{{Kind::KEY_PRESSED, LEFT_ARROW}, {Kind::KEY_PRESSED, E}},
                     {},
                     {{Kind::KEY_RELEASED, LEFT_ARROW}, {Kind::FOCUS_LOST}, {Kind::KEY_RELEASED, E}}};
    InputManager::getInstance().setInputSource(&source);
    // The fourth pass finds the script used up and must add nothing. In pass 2 "-e" comes twice:
    // once from the focus loss and once from the source, whose release is delivered although the
    // key is no longer held.
    game.runPasses(4);
    // The focus loss releases E, still held, before the source's own release.
    EXPECT_THAT(seen, ElementsAre("0+left", "0+e", "2-left", "2-e", "2-e"));

    // Null gives the input back to the window: nothing more comes.
    source.script = {{{Kind::KEY_PRESSED, Q}}};
    InputManager::getInstance().setInputSource(nullptr);
    game.runPasses(1);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(InputSourceTest, TheObserverSeesOutermostKeyDeliveriesAndTheEndOfEachPass) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUpWithoutWindow(), 0);
    // A handler that answers a key with another delivery, as a game may.
    auto* echo = new Recorder;
    // Space leads to a second delivery inside the first one. Only the outer one may reach the
    // observer.
    echo->onEvent = [](const Event& event) {
        const auto* key = event.as<EventKeyboard>();
        if (key != nullptr && key->getKey() == SPACE) {
            InputManager::deliver(EventKeyboard(Q, KEY_PRESSED));
        }
    };
    WordObserver observer;
    ScriptedSource source;
    // The first pass is empty, so the only word before its "|" is the Left delivered beforehand;
    // the mouse event leaves no word.
    source.script = {{}, {{Kind::KEY_PRESSED, SPACE}, {Kind::FOCUS_LOST}}};
    InputManager& input = InputManager::getInstance();
    input.setInputObserver(&observer);
    input.setInputSource(&source);
    // Input given between passes belongs to the pass that follows.
    InputManager::deliver(EventKeyboard(LEFT_ARROW, KEY_PRESSED));
    InputManager::deliver(EventMouse(MOUSE_MOVED, NO_BUTTON, Vector(1, 1)));
    game.runPasses(1);
    game.runPasses(1);
    // Without an observer neither the release of Left nor the end of the third pass may be written
    // down.
    input.setInputObserver(nullptr);
    InputManager::deliver(EventKeyboard(LEFT_ARROW, KEY_RELEASED));
    game.runPasses(1);
    // Neither the Q the handler delivers nor the releases the focus loss
    // brings (Left, Space, Q) are shown: delivering again what is shown
    // brings them back.
    EXPECT_THAT(observer.words, ElementsAre("+left", "|", "+space", "focus-out", "|"));
}

TEST_F(InputSourceTest, WithoutAWindowNothingIsDrawnAndUnpacedPassesNeverSleep) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUpWithoutWindow(), 0);
    EXPECT_FALSE(DisplayManager::getInstance().hasWindow());
    EXPECT_FALSE(game.isDrawing());
    CountingTime time;
    game.setTimeSource(&time);
    game.setPaced(false);
    auto* steps = new Recorder;
    // The counter lives in the lambda itself, hence mutable. Ending the game on the 50th step is
    // what lets run() return, and the count of exactly 50 shows that no step follows.
    steps->onEvent = [&game, count = 0](const Event& event) mutable {
        if (event.as<EventStep>() != nullptr && ++count == 50) {
            game.setGameOver();
        }
    };
    game.run();
    EXPECT_EQ(steps->count(STEP_EVENT), 50);
    EXPECT_EQ(time.sleeps, 0);
    EXPECT_EQ(recorder.framesShown(), 0);
    // The time source is a local, so the game must let go of it before the test returns.
    game.setTimeSource(nullptr);
}

TEST_F(InputSourceTest, AStillWorldTakesInputAndDrawsButNeitherMovesNorSteps) {
    GameManager& game = GameManager::getInstance();
    ASSERT_EQ(game.startUpWithoutWindow(), 0);
    auto* watcher = keyWatcher();
    auto* mover = new Recorder;
    // One unit to the right per pass, so the position tells how many passes moved the object.
    mover->setDirection(Vector(1, 0));
    mover->setSpeed(1.0f);
    game.setWorldStill(true);
    InputManager::deliver(EventKeyboard(ENTER, KEY_PRESSED));
    game.runPasses(3);
    EXPECT_EQ(watcher->count(STEP_EVENT), 0);
    EXPECT_EQ(mover->getPosition().x, 0.0f);
    EXPECT_THAT(seen, ElementsAre("0+enter"));
    game.setWorldStill(false);
    // One moving pass gives one step and one unit: the three still passes are not made up for.
    game.runPasses(1);
    EXPECT_EQ(watcher->count(STEP_EVENT), 1);
    EXPECT_EQ(mover->getPosition().x, 1.0f);
}

} // namespace
} // namespace lx::test
