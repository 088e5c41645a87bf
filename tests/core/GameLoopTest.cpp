#include "support/EngineTest.h"
#include "support/TestObjects.h"

#include <lumivex/core/Clock.h>
#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/core/TimeSource.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/world/EventStep.h>
#include <lumivex/world/WorldManager.h>

#include <gmock/gmock.h>

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lx::test {
namespace {

using ::testing::ElementsAre;

// Time stands still until a pass or a sleep moves it on.
class FakeTimeSource : public TimeSource {
public:
    std::int64_t nowMicroseconds() override { return nowUs; }
    void sleepMilliseconds(std::int64_t milliseconds) override {
        sleeps.push_back(milliseconds);
        advanceMs(milliseconds + oversleepMs + stallOnceMs);
        stallOnceMs = 0;
    }
    void advanceMs(std::int64_t milliseconds) { nowUs += milliseconds * 1000; }

    std::int64_t nowUs = 5'000'000;
    std::int64_t oversleepMs = 0;
    // Added to the next sleep only, as when the machine stalls once.
    std::int64_t stallOnceMs = 0;
    std::vector<std::int64_t> sleeps;
};

class GameLoopTest : public EngineTest {
protected:
    [[noreturn]] void startWithoutADisplay() const {
        unsetenv("DISPLAY");
        GameManager& game = GameManager::getInstance();
        game.shutDown();
        EngineReset::freshEngine(); // no recorder attached: a window is needed
        std::string wrong;
        if (const int answer = game.startUp(); answer != -1) {
            wrong += "answered " + std::to_string(answer) + "; ";
        }
        const struct {
            const char* name;
            bool started;
        } managers[] = {
            {"game", game.isStarted()},
            {"log", LogManager::getInstance().isStarted()},
            {"display", DisplayManager::getInstance().isStarted()},
            {"window", DisplayManager::getInstance().hasWindow()},
            {"input", InputManager::getInstance().isStarted()},
            {"world", WorldManager::getInstance().isStarted()},
            {"resources", ResourceManager::getInstance().isStarted()},
        };
        for (const auto& manager : managers) {
            if (manager.started) {
                wrong.append(manager.name).append(" still started; ");
            }
        }
        const std::vector<std::string> messages = logMessages();
        if (messages.empty() ||
            messages.back() != "GameManager::startUp(): Cannot start: no window could be opened.") {
            wrong += "the log does not end with the reason; ";
        }
        std::fputs(wrong.c_str(), stderr);
        std::_Exit(wrong.empty() ? 0 : 1);
    }

    void SetUp() override {
        EngineTest::SetUp();
        GameManager::getInstance().startUp();
        GameManager::getInstance().setTimeSource(&clock);
    }

    // An object whose step handler makes each pass last the given time and
    // ends the game after the last one.
    void passesLasting(std::vector<std::int64_t> durationsMs) {
        auto* timer = new Recorder;
        timer->onEvent = [this, durationsMs, passes = std::size_t{0}](const Event& event) mutable {
            if (event.getType() != STEP_EVENT) {
                return;
            }
            clock.advanceMs(durationsMs[passes]);
            if (++passes == durationsMs.size()) {
                GameManager::getInstance().setGameOver();
            }
        };
    }

    FakeTimeSource clock;
};

TEST_F(GameLoopTest, SleepsForTheRestOfTheFrameLessTheLastOversleep) {
    clock.oversleepMs = 2;
    passesLasting({10, 10, 10});
    GameManager::getInstance().run();
    EXPECT_THAT(clock.sleeps, ElementsAre(23, 21, 21));
}

TEST_F(GameLoopTest, ALongPassDoesNotSleepAndKeepsTheAdjustment) {
    clock.oversleepMs = 2;
    passesLasting({10, 40, 10});
    GameManager::getInstance().run();
    // The 40 ms pass neither sleeps nor resets the 2 ms carried over.
    EXPECT_THAT(clock.sleeps, ElementsAre(23, 21));
}

TEST_F(GameLoopTest, OneStalledSleepCostsOneSleepNotEveryLaterOne) {
    clock.stallOnceMs = 300;
    passesLasting({10, 10, 10, 10});
    GameManager::getInstance().run();
    // The second pass skips its sleep to make up for the stall; then the
    // loop keeps its pace again.
    EXPECT_THAT(clock.sleeps, ElementsAre(23, 23, 23));
}

TEST_F(GameLoopTest, PassesOfPartMillisecondsStillAverageTheFrameTime) {
    // Each pass lasts 10.6 ms; sleeps are exact. Dropping the 0.6 ms every
    // pass would make every period 33.6 ms.
    constexpr std::size_t PASSES = 31;
    std::vector<std::int64_t> stepTimesUs;
    auto* timer = new Recorder;
    timer->onEvent = [this, &stepTimesUs](const Event& event) {
        if (event.getType() != STEP_EVENT) {
            return;
        }
        stepTimesUs.push_back(clock.nowUs);
        clock.nowUs += 10'600;
        if (stepTimesUs.size() == PASSES) {
            GameManager::getInstance().setGameOver();
        }
    };
    GameManager::getInstance().run();
    ASSERT_EQ(stepTimesUs.size(), PASSES);
    const double meanPeriodMs = static_cast<double>(stepTimesUs.back() - stepTimesUs.front()) / 1000.0 /
                                static_cast<double>(PASSES - 1);
    EXPECT_NEAR(meanPeriodMs, 33.0, 0.05);
}

TEST_F(GameLoopTest, GameOverSetDuringAPassLetsThatPassFinish) {
    auto* first = new Recorder;
    auto* second = new Recorder;
    first->onEvent = [](const Event& event) {
        if (event.getType() == STEP_EVENT) {
            GameManager::getInstance().setGameOver();
        }
    };
    GameManager::getInstance().run();
    EXPECT_EQ(first->count(STEP_EVENT), 1);
    EXPECT_EQ(second->count(STEP_EVENT), 1) << "the step event still reaches everyone";
    EXPECT_EQ(clock.sleeps.size(), 1u) << "the last pass still sleeps";
    EXPECT_EQ(GameManager::getInstance().getStepCount(), 0);
}

TEST_F(GameLoopTest, StepEventsCountFromZeroAndTheCountResetsAfterTheLoop) {
    std::vector<int> counts;
    auto* counter = new Recorder;
    counter->onEvent = [&counts](const Event& event) {
        if (event.getType() == STEP_EVENT) {
            counts.push_back(static_cast<const EventStep&>(event).getStepCount());
            if (counts.size() == 3) {
                GameManager::getInstance().setGameOver();
            }
        }
    };
    GameManager::getInstance().run();
    EXPECT_THAT(counts, ElementsAre(0, 1, 2));
    EXPECT_EQ(GameManager::getInstance().getStepCount(), 0);
}

// A desktop's logout or Ctrl-C ends the loop as a window close does: the
// pass that sees it runs to its end, and shutDown gives the signals back.
TEST_F(GameLoopTest, StopSignalsEndTheLoopAfterThePassThatSeesThem) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        GameManager::getInstance().startUp(); // again, for the second signal
        std::vector<int> steps;
        auto* sender = new Recorder;
        sender->onEvent = [&steps, signalNumber](const Event& event) {
            if (event.getType() == STEP_EVENT) {
                steps.push_back(static_cast<const EventStep&>(event).getStepCount());
                if (steps.size() == 2) {
                    std::raise(signalNumber);
                }
            }
        };
        GameManager::getInstance().run();
        EXPECT_THAT(steps, ElementsAre(0, 1, 2)) << "the signal is read by the next pass";
        EXPECT_EQ(logLinesWith("GameManager::run(): Signal " + std::to_string(signalNumber) +
                               " received, ending the game loop.")
                      .size(),
                  1u);
        GameManager::getInstance().shutDown();
        struct sigaction restored {};
        sigaction(signalNumber, nullptr, &restored);
        EXPECT_EQ(restored.sa_handler, SIG_DFL);
    }
}

// A game stuck after the first signal (in a frozen display, say) is ended by
// the second, with the status that signal gives.
TEST_F(GameLoopTest, ASecondStopSignalEndsTheProcessAtOnce) {
    const struct {
        int first;
        int second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGTERM, SIGINT}};
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.first) + " then " + std::to_string(each.second));
        EXPECT_EXIT(
            {
                std::raise(each.first);
                std::fputs("alive after the first\n", stderr);
                std::raise(each.second);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(each.second), "alive after the first");
    }
}

// With no display and nothing to draw into instead, the start fails, says
// why in the log and leaves no manager started. In a child process, whose
// environment can lose DISPLAY freely; its status says whether anything was
// wrong, and its standard error what. The child is a new run of the tests,
// not a fork: with a display, this process has a window whose renderer runs
// threads of its own, and a forked copy of it would wait for ever on their
// locks when it closes the window.
TEST_F(GameLoopTest, StartUpWithoutADisplayFailsAndLeavesNothingStarted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWithoutADisplay(), ::testing::ExitedWithCode(0), "");
}

// A run that draws nothing (a replay being checked) neither tries a window
// nor says it could not make one, whatever the display.
TEST_F(GameLoopTest, AGameThatDrawsNothingTriesNoWindow) {
    GameManager& game = GameManager::getInstance();
    game.shutDown();
    EngineReset::freshEngine();
    ASSERT_EQ(game.startUpWithoutWindow(), 0);
    EXPECT_FALSE(DisplayManager::getInstance().isStarted());
    EXPECT_FALSE(DisplayManager::getInstance().hasWindow());
    for (const std::string& message : logMessages()) {
        EXPECT_THAT(message, ::testing::Not(::testing::StartsWith("DisplayManager::"))) << message;
    }
}

TEST_F(GameLoopTest, ObjectsCreatedByAStepHandlerGetTheirFirstStepNextPass) {
    Recorder* child = nullptr;
    auto* parent = new Recorder;
    parent->onEvent = [&child](const Event& event) {
        if (event.getType() == STEP_EVENT && child == nullptr) {
            child = new Recorder;
        }
    };
    GameManager::getInstance().runPass();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->count(STEP_EVENT), 0);
    GameManager::getInstance().runPass();
    EXPECT_EQ(child->count(STEP_EVENT), 1);
    EXPECT_EQ(parent->count(STEP_EVENT), 2);
}

TEST_F(GameLoopTest, ShutDownStopsTheWorldBeforeTheResourcesAndTheLogLast) {
    GameManager::getInstance().shutDown();
    std::vector<std::string> messages;
    for (const auto& line : logLines()) {
        messages.push_back(messageOf(line));
    }
    ASSERT_GE(messages.size(), 6u);
    EXPECT_THAT(
        std::vector<std::string>(messages.end() - 6, messages.end()),
        ElementsAre("GameManager::shutDown()", "WorldManager::shutDown(): World manager shutting down",
                    "WorldManager::shutDown(): Need to clear 0 items.", "ResourceManager::shutDown()",
                    "InputManager::shutDown()", "DisplayManager::shutDown()"));
    EXPECT_TRUE(GameManager::getInstance().isGameOver());
    EXPECT_FALSE(LogManager::getInstance().isStarted());
}

TEST_F(GameLoopTest, StartUpLogsTheVersionAndRefusesASecondStart) {
    EXPECT_TRUE(logContains("GameManager::startUp(): Lumivex version A.6"));
    EXPECT_EQ(GameManager::getInstance().startUp(), -1);
    EXPECT_EQ(GameManager::getInstance().getFrameTime(), 33);
}

TEST(ClockTest, PeekMeasuresWithoutRestartingAndAnswersMinusOneWhenTimeGoesBack) {
    FakeTimeSource time;
    Clock clock(time);
    time.advanceMs(7);
    EXPECT_EQ(clock.peek(), 7000);
    EXPECT_EQ(clock.peek(), 7000);
    clock.restart();
    EXPECT_EQ(clock.peek(), 0);
    time.nowUs -= 1;
    EXPECT_EQ(clock.peek(), -1);
    EXPECT_EQ(clock.peek() / 1000, 0) << "a rollover counts as 0 ms";
}

TEST(ClockTest, ReadsWholeMilliseconds) {
    FakeTimeSource time;
    time.nowUs = 5'000'900;
    Clock clock(time);
    time.nowUs = 5'001'100;
    EXPECT_EQ(clock.peek(), 1000) << "a millisecond began between the readings";
    time.nowUs = 5'001'999;
    EXPECT_EQ(clock.peek(), 1000);
}

} // namespace
} // namespace lx::test
