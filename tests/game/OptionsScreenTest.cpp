/*
 * Tests the options list first alone on a bare engine, then inside the program. Alone, the screen
 * reports to two callbacks that collect the Settings of each change and of each leave, so a test
 * can tell what its owner hears and how often. From the title menu, changes must take force at
 * once and Escape must write the settings file and bring the menu back. Text is read from the last
 * frame, so a pass has to follow the keys before it is compared.
 */
#include "files/Settings.h"
#include "files/SettingsWriter.h"
#include "game/PlayTest.h"
#include "play/Tetronimo.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "rules/KeyLabels.h"
#include "screens/MainMenu.h"
#include "screens/OptionsScreen.h"
#include "screens/TitleBanner.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/WorldManager.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace lx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// The rows of the list: the ten keys, then the values, then Defaults.
constexpr int ROTATE_CW_LINE = 4;
// Lines count only what can be chosen, from 0: keys 0 to 9, then slide delay, slide repeat, sound,
// music, muted, ghost, palette and effects as 10 to 17, and Defaults as 18. On screen a key's line
// n is in row 3 + n, and a value's in row 3 + n + 1 because of the blank row between the groups.
constexpr int SLIDE_DELAY_LINE = 10;
constexpr int SOUND_LINE = 12;
constexpr int DEFAULTS_LINE = 18;
// Under the box of the list.
constexpr int HELP_ROW = 26;
constexpr int MESSAGE_ROW = 28;

// Works for blank text too: when no other character is found, npos + 1 wraps to 0 and the second
// erase removes everything. Two blank rows thus also become "".
std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

// The screen alone, with listeners that write down what they hear; a change
// heard puts the volumes in force, as the program does.
class OptionsScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startEngine();
    }

    // Replaces the screen of an earlier case. Deletion is only scheduled, so a pass has to run
    // before the new screen is made, or both would hear the keys. The lists are emptied so that
    // each case counts its own changes. The callbacks hold this fixture's address and write into
    // its lists.
    void open(const Settings& start = Settings{}) {
        if (screen != nullptr) {
            WorldManager::getInstance().scheduleDeletion(screen);
            passes(1);
        }
        changes.clear();
        leaves.clear();
        screen = new OptionsScreen(
            start,
            [this](const Settings& s) {
                // Stores a copy, so each entry keeps the values as they were at that change.
                changes.push_back(s);
                // The screen plays its sample sound after this call, so the volume set here is the
                // one recorded with that sound.
                ResourceManager::getInstance().setSoundVolume(s.soundVolume);
            },
            [this](const Settings& s) { leaves.push_back(s); });
    }

    // Taps each key, then runs a pass so that the screen is drawn.
    void type(const std::vector<Key>& keys) {
        // All the keys are tapped before the one pass, so only the message left by the last of
        // them can be read afterwards.
        for (const Key key : keys) {
            tap(key);
        }
        passes(1);
    }
    void choose(int line) { type(std::vector<Key>(static_cast<std::size_t>(line), DOWN_ARROW)); }

    std::string messageShown() const { return trimmed(shown(0, MESSAGE_ROW, 84, 1)); }
    std::string helpShown() const { return trimmed(shown(0, HELP_ROW, 84, 1)); }

    OptionsScreen* screen = nullptr;
    std::vector<Settings> changes;
    // The settings handed over each time the screen is left.
    std::vector<Settings> leaves;
};

TEST_F(OptionsScreenTest, ListsEveryOptionInABoxWithTheChosenLineMarked) {
    Settings start;
    // Three values differ from the defaults, to show that the list draws the settings it was
    // given.
    start.bindings.bind(Action::HOLD, C);
    start.musicVolume = 40;
    start.ghost = false;
    open(start);
    choose(SLIDE_DELAY_LINE);
    // The chosen line carries the ">" and has its value between "<" and ">". A volume bar has ten
    // places, one for each 10, so 40 fills four.
    EXPECT_EQ(shown(8, 0, 68, 25),
              " __________________________________________________________________ \n"
              "|_____________________________OPTIONS______________________________|\n"
              "|                                                                  |\n"
              "|   Move left               Left                                   |\n"
              "|   Move right              Right                                  |\n"
              "|   Soft drop               Down                                   |\n"
              "|   Hard drop               Up                                     |\n"
              "|   Rotate CW               E                                      |\n"
              "|   Rotate CCW              Q                                      |\n"
              "|   Hold                    C                                      |\n"
              "|   Ghost                   G                                      |\n"
              "|   Pause                   P                                      |\n"
              "|   Mute                    M                                      |\n"
              "|                                                                  |\n"
              "| > Slide delay           < 167 ms >                               |\n"
              "|   Slide repeat            33 ms                                  |\n"
              "|   Sound volume            [##########] 100                       |\n"
              "|   Music volume            [####      ] 40                        |\n"
              "|   Muted                   off                                    |\n"
              "|   Ghost                   off                                    |\n"
              "|   Palette                 classic           [] [] [] [] [] [] [] |\n"
              "|   Effects                 on                [] [] [] [] [] [] [] |\n"
              "|                                                                  |\n"
              "|   Defaults                                                       |\n"
              "|__________________________________________________________________|\n");
    EXPECT_EQ(helpShown(), "das_ms: how long Left or Right is held before the piece slides");
    EXPECT_EQ(trimmed(shown(0, 30, 84, 1)),
              "Up/Down: choose   Left/Right: change   Enter: set   Escape: back");
    // Column 12 is the first letter of the labels; row 14 is the chosen slide delay and row 15 the
    // slide repeat below it.
    EXPECT_EQ(FrameRecorder::cellAt(recorder.lastFrame(), 12, 14)->color, YELLOW);
    EXPECT_EQ(FrameRecorder::cellAt(recorder.lastFrame(), 12, 15)->color, GRAY);
    // Up from the first line wraps round to the last.
    type({UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW, UP_ARROW,
          UP_ARROW});
    EXPECT_EQ(screen->getChosenLine(), DEFAULTS_LINE);
}

TEST_F(OptionsScreenTest, ABoundKeyMovesTheActionThatHadItToTheOldKeyAndSaysSo) {
    const struct {
        // The ten key lines stand in the order of the Action values, so a line number casts
        // straight to its action.
        int line;
        Key key;
        const char* said;
        std::vector<std::pair<Action, Key>> bound; // every binding that moved
    } cases[] = {
        {ROTATE_CW_LINE, X, "Rotate CW now X", {{Action::ROTATE_CW, X}}},
        {ROTATE_CW_LINE,
         Q,
         "Rotate CW now Q; Rotate CCW now E",
         {{Action::ROTATE_CW, Q}, {Action::ROTATE_CCW, E}}},
        {0,
         RIGHT_ARROW,
         "Move left now Right; Move right now Left",
         {{Action::MOVE_LEFT, RIGHT_ARROW}, {Action::MOVE_RIGHT, LEFT_ARROW}}},
        {9, PAUSE, "Mute now Pause", {{Action::MUTE, PAUSE}}},
        {ROTATE_CW_LINE, E, "Rotate CW keeps E", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        open();
        choose(c.line);
        type({ENTER});
        EXPECT_EQ(messageShown(),
                  "Press the key for " + std::string(actionLabel(static_cast<Action>(c.line))) +
                      " (Escape: keep " + keyLabel(Bindings().keyOf(static_cast<Action>(c.line))) + ")");
        // Values start in column 36. While the screen waits for a key, dots stand in place of the
        // old one.
        EXPECT_EQ(trimmed(shown(36, 3 + c.line, 10, 1)), "...");
        type({c.key});
        EXPECT_EQ(messageShown(), c.said);

        // Starts from the default bindings, as open() does, and binds both sides of a swap by
        // name. Comparing every action then also shows a third binding that was disturbed. With Q
        // for Rotate CW, Rotate CCW takes over E; the Pause key belonged to no action, so only
        // Mute changes.
        Bindings expected;
        for (const auto& [action, key] : c.bound) {
            expected.bind(action, key);
        }
        for (int action = 0; action < ACTION_COUNT; ++action) {
            EXPECT_EQ(screen->getSettings().bindings.keyOf(static_cast<Action>(action)),
                      expected.keyOf(static_cast<Action>(action)))
                << actionLabel(static_cast<Action>(action));
        }
        // The owner hears the whole new set at once, or nothing when nothing moved.
        ASSERT_EQ(changes.size(), c.bound.empty() ? 0U : 1U);
        if (!changes.empty()) {
            EXPECT_EQ(changes[0].bindings.keyOf(static_cast<Action>(c.line)), c.key);
        }
        // The next key is the list's again.
        type({DOWN_ARROW});
        EXPECT_EQ(screen->getChosenLine(), c.line + 1);
    }
}

TEST_F(OptionsScreenTest, TheMenusAndTheWindowsKeysAreRefusedAndTheWaitGoesOn) {
    open();
    choose(6); // Hold
    type({ENTER});
    const struct {
        Key key;
        const char* said;
    } refused[] = {
        {H, "H belongs to the menu: choose another key for Hold"},
        {O, "O belongs to the menu: choose another key for Hold"},
        {ENTER, "Enter belongs to the menu: choose another key for Hold"},
        {NUM5, "5 belongs to the menu: choose another key for Hold"},
        {F11, "F11 belongs to the window: choose another key for Hold"},
        {LEFT_ALT, "Left alt belongs to the window: choose another key for Hold"},
        {RIGHT_ALT, "Right alt belongs to the window: choose another key for Hold"},
        {NO_KEY, "That key cannot be bound: choose another key for Hold"},
    };
    // A single Enter opened the wait, and the refused keys follow one another without another
    // Enter, so each message also shows that the screen is still waiting after the key before.
    for (const auto& r : refused) {
        type({r.key});
        EXPECT_EQ(messageShown(), r.said);
    }
    EXPECT_EQ(screen->getSettings().bindings.keyOf(Action::HOLD), SPACE);
    EXPECT_THAT(changes, IsEmpty());

    // Escape ends the wait with the old key; it neither binds nor leaves.
    type({ESCAPE});
    EXPECT_EQ(messageShown(), "Hold keeps Space");
    EXPECT_FALSE(screen->hasLeft());
    type({DOWN_ARROW});
    EXPECT_EQ(screen->getChosenLine(), 7);
    EXPECT_EQ(messageShown(), "") << "a message lasts until the next key";
}

// Times move in whole passes of 33 ms. The default 167 counts as 5 passes, so Right gives 6 x 33 =
// 198, not 200; a repeat of 40 counts as 1 pass, so Left gives 0. Volumes go to the next ten: 55
// up is 60. A step that would leave the range changes nothing and is not reported.
TEST_F(OptionsScreenTest, LeftAndRightStepEachValueWithinItsRange) {
    const struct {
        const char* name;
        int line;
        std::function<void(Settings&)> startFrom;
        std::vector<Key> keys;
        std::function<int(const Settings&)> read;
        // Can be shorter than the keys: at 990 the tap to the right adds no entry, and only the
        // tap to the left is heard, as 957.
        std::vector<int> heard; // the value each change told the owner
    } cases[] = {
        {"the slide delay by one pass",
         SLIDE_DELAY_LINE,
         [](Settings&) {},
         {RIGHT_ARROW, RIGHT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW},
         [](const Settings& s) { return s.dasMs; },
         {198, 231, 198, 165, 132}},
        {"the slide repeat down to 0 and no lower",
         SLIDE_DELAY_LINE + 1,
         [](Settings& s) { s.arrMs = 40; },
         {LEFT_ARROW, LEFT_ARROW, RIGHT_ARROW},
         [](const Settings& s) { return s.arrMs; },
         {0, 33}},
        {"the slide delay up to 990 and no higher",
         SLIDE_DELAY_LINE,
         [](Settings& s) { s.dasMs = 990; },
         {RIGHT_ARROW, LEFT_ARROW},
         [](const Settings& s) { return s.dasMs; },
         {957}},
        {"the music volume onto the tens, 0 to 100",
         SOUND_LINE + 1,
         [](Settings& s) { s.musicVolume = 55; },
         {RIGHT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW, LEFT_ARROW},
         [](const Settings& s) { return s.musicVolume; },
         {60, 50, 40, 30, 20, 10, 0}},
        {"mute flipped by either arrow and by Enter",
         SOUND_LINE + 2,
         [](Settings&) {},
         {RIGHT_ARROW, LEFT_ARROW, ENTER},
         [](const Settings& s) { return s.muted ? 1 : 0; },
         {1, 0, 1}},
        {"the ghost at the start flipped",
         SOUND_LINE + 3,
         [](Settings&) {},
         {LEFT_ARROW},
         [](const Settings& s) { return s.ghost ? 1 : 0; },
         {0}},
        {"a key's line does not step",
         ROTATE_CW_LINE,
         [](Settings&) {},
         {LEFT_ARROW, RIGHT_ARROW},
         [](const Settings& s) { return static_cast<int>(s.bindings.keyOf(Action::ROTATE_CW)); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings start;
        c.startFrom(start);
        open(start);
        choose(c.line);
        type(c.keys);
        std::vector<int> heard;
        for (const Settings& change : changes) {
            heard.push_back(c.read(change));
        }
        EXPECT_EQ(heard, c.heard);
        // The screen's own settings must agree with the last change it reported, or with the start
        // when it reported none.
        EXPECT_EQ(c.read(screen->getSettings()), c.heard.empty() ? c.read(start) : c.heard.back());
    }
    // Covers all the cases together, since the recorded calls are not cleared between them.
    EXPECT_THAT(audioHeard(), IsEmpty()) << "only the sound volume plays a sound";
}

TEST_F(OptionsScreenTest, ASoundPlaysAtEachNewSoundVolume) {
    open();
    choose(SOUND_LINE);
    type({LEFT_ARROW, LEFT_ARROW, RIGHT_ARROW, RIGHT_ARROW, RIGHT_ARROW});
    // Five taps but four sounds: 90, 80, 90, 100, and the last tap changes nothing at the upper
    // end. Full volume is described without a percentage.
    EXPECT_THAT(audioHeard(),
                ElementsAre("play sound 'rotate_1' once at 90%", "play sound 'rotate_1' once at 80%",
                            "play sound 'rotate_1' once at 90%", "play sound 'rotate_1' once"));
    // Starts two columns before the values, to take in the "< " of the chosen line; the + 1 steps
    // over the blank row below the keys.
    EXPECT_EQ(trimmed(shown(34, 3 + SOUND_LINE + 1, 20, 1)), "< [##########] 100 >");
}

TEST_F(OptionsScreenTest, DefaultsComeBackOnlyAfterTheConfirmation) {
    Settings start;
    start.bindings.bind(Action::ROTATE_CW, X);
    start.dasMs = 100;
    start.soundVolume = 30;
    start.muted = true;
    open(start);
    type({UP_ARROW});
    EXPECT_EQ(screen->getChosenLine(), DEFAULTS_LINE);
    EXPECT_EQ(helpShown(), "Every option back to how a fresh install has it");

    type({ENTER});
    EXPECT_EQ(messageShown(), "Reset every option? Enter: yes, Escape: no");
    // While the question stands, Down does not move the list and X is not taken as an answer.
    type({DOWN_ARROW, X});
    EXPECT_EQ(messageShown(), "Reset every option? Enter: yes, Escape: no") << "only Enter or Escape answer";
    type({ESCAPE});
    EXPECT_EQ(messageShown(), "Nothing was reset");
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_FALSE(screen->hasLeft());

    // The first Enter asks again, because Escape had closed the earlier question; the second
    // confirms.
    type({ENTER, ENTER});
    EXPECT_EQ(messageShown(), "Every option is back to its default");
    // The whole reset arrives as one change, not one for each option.
    ASSERT_EQ(changes.size(), 1U);
    const Settings defaults;
    EXPECT_EQ(changes[0].bindings.keyOf(Action::ROTATE_CW), E);
    EXPECT_EQ(changes[0].dasMs, defaults.dasMs);
    EXPECT_EQ(changes[0].soundVolume, defaults.soundVolume);
    EXPECT_EQ(changes[0].muted, defaults.muted);
    EXPECT_EQ(trimmed(shown(36, 3 + ROTATE_CW_LINE, 10, 1)), "E");
}

TEST_F(OptionsScreenTest, EscapeLeavesOnceWithTheSettingsAsChanged) {
    open();
    choose(SLIDE_DELAY_LINE);
    type({LEFT_ARROW, ESCAPE});
    ASSERT_EQ(leaves.size(), 1U);
    // One step down from the default: 4 x 33 = 132.
    EXPECT_EQ(leaves[0].dasMs, 132);
    EXPECT_TRUE(screen->hasLeft());
    // Gone in all but the owner's time: no key changes anything now.
    type({ESCAPE, RIGHT_ARROW, ENTER});
    EXPECT_EQ(leaves.size(), 1U);
    EXPECT_EQ(changes.size(), 1U);
    EXPECT_EQ(screen->getSettings().dasMs, 132);
}

// ---- From the title menu ----------------------------------------------------

class OptionsFromTheMenuTest : public PlayTest {
protected:
    std::filesystem::path settingsFile() const { return workDir / "config/tumbra/settings.conf"; }
    // Looked up anew at each call, since the menu object goes when a game starts.
    static MainMenu* menu() { return the<MainMenu>("MainMenu"); }
};

// Follows a change all the way: from the list into force, into the file, and into the next game's
// piece.
TEST_F(OptionsFromTheMenuTest, OTakesThePlaceOfTheBannersAndEscapeSavesAndComesBack) {
    startProgram();
    passes(1);
    EXPECT_EQ(trimmed(shown(0, 28, 84, 1)), "Press O for options");
    tap(O);
    passes(1);
    ASSERT_TRUE(menu()->isShowingOptions());
    EXPECT_TRUE(menu()->getTitleTumbra()->isHidden());
    EXPECT_TRUE(menu()->getTitleLX()->isHidden());
    EXPECT_EQ(trimmed(shown(0, 1, 84, 1)),
              "|_____________________________OPTIONS______________________________|");
    // The help of the chosen line stands under the list.
    EXPECT_EQ(trimmed(shown(0, HELP_ROW, 84, 1)), "Enter, then the key for Move left");

    // Every key is the screen's: the menu's and the score panel's do nothing.
    tap(H);
    tap(NUM3);
    tap(M);
    EXPECT_FALSE(menu()->isShowingScores());
    EXPECT_EQ(menu()->getStartLevel(), 1);
    EXPECT_FALSE(ResourceManager::getInstance().isMuted());

    // Rotate CW to X, the music one step down: in force at once.
    for (int line = 0; line < 4; ++line) {
        tap(DOWN_ARROW);
    }
    tap(ENTER);
    tap(X);
    for (int line = 4; line < 13; ++line) {
        tap(DOWN_ARROW);
    }
    tap(LEFT_ARROW);
    // Checked before Escape: the changes must be in force without waiting for the file to be
    // saved.
    EXPECT_EQ(programFlow()->settings().bindings.keyOf(Action::ROTATE_CW), X);
    EXPECT_EQ(ResourceManager::getInstance().getMusicVolume(), 90);

    tap(ESCAPE);
    passes(1);
    EXPECT_FALSE(GameManager::getInstance().isGameOver()) << "Escape left the options, not the program";
    EXPECT_FALSE(menu()->isShowingOptions());
    EXPECT_EQ(countOfType("OptionsScreen"), 0);
    EXPECT_FALSE(menu()->getTitleTumbra()->isHidden());
    // Only the two options that differ from the defaults are written, below the ADDED_BY_GAME
    // line.
    EXPECT_EQ(contentsOf(settingsFile()),
              std::string(ADDED_BY_GAME) + "\nrotate_cw = x\nmusic_volume = 90\n");

    // The new key turns the next game's piece; the old one does nothing.
    tap(ENTER);
    tap(E);
    EXPECT_EQ(piece().getRotation(), 0);
    tap(X);
    EXPECT_EQ(piece().getRotation(), 1);
}

// The folder in the file's place makes the save fail. The failure is told on the menu and in the
// log, the program goes on, and the new binding stays in force for the run.
TEST_F(OptionsFromTheMenuTest, ASaveThatIsRefusedIsSaidOnTheMenuAndTheChangesLastTheRun) {
    std::filesystem::create_directories(settingsFile()); // a folder where the file should be
    startProgram();
    tap(O);
    // No pass is needed after O: the screen takes keys as soon as it is opened. One line down is
    // Move right, which then gets A.
    tap(DOWN_ARROW);
    tap(ENTER);
    tap(A);
    tap(ESCAPE);
    passes(1);
    EXPECT_EQ(trimmed(shown(0, 30, 84, 1)), "The options could not be saved; they last for this run:");
    const std::string why = trimmed(shown(0, 31, 84, 1));
    // Only the end is compared, as the path before it depends on the working folder; the log line
    // below is checked with the whole path.
    EXPECT_THAT(why, EndsWith("settings.conf' is not a regular file")) << why;
    EXPECT_EQ(logLinesWith("MainMenu::leaveOptions(): Options not saved: '" + settingsFile().string() +
                           "' is not a regular file")
                  .size(),
              1U);
    EXPECT_FALSE(GameManager::getInstance().isGameOver());
    EXPECT_EQ(programFlow()->settings().bindings.keyOf(Action::MOVE_RIGHT), A);
    // The refused save must leave what was in its way untouched.
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile()));
    // Until the next key.
    tap(NUM2);
    passes(1);
    // Both message rows are read at once; two blank rows trim to an empty text.
    EXPECT_EQ(trimmed(shown(0, 30, 84, 2)), "");
}

} // namespace
} // namespace lx::test
