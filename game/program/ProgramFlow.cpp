/*
 * Keeps the program's current screen and does the work that goes with changing it. Happenings go
 * through happen, which finishes a player's game and then moves on as nextScreen says; starting a
 * game and showing the table set the screen directly. Input comes in through inputDelivered, and
 * at the end of a pass passEnded releases held keys, follows the pause and retries pending saves.
 * The score table and the recording exist only after keepScoresAndReplays, so a run that shows or
 * checks a replay has neither.
 */
#include "program/ProgramFlow.h"

#include "files/PlayerFiles.h"
#include "files/ReplayStore.h"
#include "files/SettingsWriter.h"
#include "play/GameStart.h"
#include "play/Tetronimo.h"
#include "play/TileColorManager.h"
#include "replays/Demo.h"
#include "replays/GameTally.h"
#include "rules/GameEvents.h"
#include "screens/InfoBox.h"
#include "screens/MainMenu.h"
#include "screens/Score.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/input/Key.h>
#include <lumivex/resources/ResourceManager.h>
#include <lumivex/world/WorldManager.h>

#include <vector>

namespace {

// The objects below live in the world, which may delete them: they are found
// again each time.
template <typename T>
T* firstObject(const char* type) {
    // The cast is not checked: `type` must be the name under which objects of class T are
    // registered. Callers must expect null.
    return static_cast<T*>(lx::WorldManager::getInstance().firstOfType(type));
}

Score* scorePanel() { return firstObject<Score>("Score"); }

// The games of the table, whose replays are kept.
std::vector<ReplayStore::KeptGame> keptGames(const ScoreStore* scores) {
    // A kept game is known by its end time and score together, the two values taken from its table
    // entry.
    std::vector<ReplayStore::KeptGame> kept;
    if (scores != nullptr) {
        for (const ScoreEntry& entry : scores->entries()) {
            kept.push_back({entry.ended, entry.score});
        }
    }
    return kept;
}

ScoreEntry entryOf(const FinishedGame& game) {
    const int milliseconds = lx::GameManager::getInstance().getFrameTime();
    const GameNumbers& numbers = game.numbers;
    // The playing time is passes times the frame time, cut to whole seconds: 1000 passes of 33 ms
    // give 33000 / 1000 = 33. The product is made in long long so that a long game does not
    // overflow an int.
    ScoreEntry entry{
        numbers.score, numbers.lines,
        numbers.level, numbers.startLevel,
        game.ended,    static_cast<int>(static_cast<long long>(game.passes) * milliseconds / 1000)};
    entry.mode = numbers.mode;
    entry.clockPasses = numbers.sprintTime();
    return entry;
}

} // namespace

ProgramFlow::ProgramFlow(Screen first, const Settings& settings)
    : current(first),
      inForce(settings),
      inFile(settings),
      clock([] { return std::chrono::system_clock::now(); }) {}

ProgramFlow::~ProgramFlow() {
    // The input manager holds a plain pointer to this flow, which must not outlive it. A flow that
    // never registered leaves the observer alone.
    if (observing) {
        lx::InputManager::getInstance().setInputObserver(nullptr);
    }
}

void ProgramFlow::keepScoresAndReplays(const std::string& dataFolder, const std::string& replayFolder) {
    table = std::make_unique<ScoreStore>(dataFolder);
    table->load();
    recording = std::make_unique<Recording>(replayFolder);
    lx::InputManager::getInstance().setInputObserver(this);
    observing = true;
}

void ProgramFlow::happen(Happening what) {
    // Asked while `current` is still the old screen; once it has moved on, the answer would be no
    // and the game would go unrecorded.
    if (endsPlayersGame(current, what)) {
        finishGame(what == Happening::CLOSED);
    }
    current = nextScreen(current, what);
}

void ProgramFlow::inputDelivered(const lx::InputEvent& event) {
    if (recording) {
        recording->observer().inputDelivered(event);
    }
    const bool pressed = event.kind == lx::InputEvent::Kind::KEY_PRESSED;
    // While keys wait, presses and releases are stored and other events are not. Returning here
    // also keeps a waiting mute key from acting now.
    if (held.isHolding()) {
        if (pressed || event.kind == lx::InputEvent::Kind::KEY_RELEASED) {
            held.keep(event);
        }
        return;
    }
    // A demo's keys were another game's: they mute nothing; on the options
    // screen every key is the screen's.
    if (pressed && current != Screen::DEMO && current != Screen::OPTIONS &&
        inForce.bindings.actionOf(event.key) == Action::MUTE) {
        toggleMute();
    }
}

void ProgramFlow::passInputTaken() {
    if (recording) {
        recording->observer().passInputTaken();
    }
}

void ProgramFlow::passEnded() {
    // The world has removed what a game left in this pass: the keys that
    // came after it go on now, still in this pass.
    held.release();
    followPause();
    if (table) {
        table->retryPending();
    }
    if (recording) {
        recording->retryPending();
        recording->observer().passEnded();
    }
}

void ProgramFlow::followPause() {
    // Only a difference between the piece and the screen is reported, so a pause of many passes
    // happens once. With no piece in the world the game counts as not paused.
    const auto* piece = firstObject<const Tetronimo>("Tetronimo");
    const bool paused = piece != nullptr && piece->isPaused();
    if (current == Screen::GAME && paused) {
        happen(Happening::GAME_PAUSED);
    } else if (current == Screen::PAUSED && !paused) {
        happen(Happening::GAME_RESUMED);
    }
}

void ProgramFlow::gameLost() {
    // The lose that Escape sends comes after the game was left.
    happen(Happening::TOP_OUT);
}

void ProgramFlow::loopEnded() { happen(Happening::CLOSED); }

void ProgramFlow::startPlayersGame(int chosenLevel, GameMode mode) {
    // Starts from TITLE whatever screen is current, because ENTER on GAME_OVER, for one, changes
    // nothing.
    current = nextScreen(Screen::TITLE, Happening::ENTER);
    // Remembers the level as chosen, not what startLevelFor makes of it for the mode.
    lastStartLevel = chosenLevel;
    lastMode = mode;
    const int startLevel = startLevelFor(mode, chosenLevel);
    const std::uint32_t seed = seeds.take();
    PlaySettings settings = inForce.forPlay();
    settings.mode = mode;
    if (recording) {
        // The recording must get the same seed, level and settings as beginGame below, or the
        // replay would play a different game.
        recording->gameStarts(seed, startLevel, settings);
    }
    // Tells the flow of a top-out or a timed game's end; it goes with the
    // game, and the flow outlives it.
    new GameTally(startLevel, [this](const ReplayEnd&) { gameLost(); });
    beginGame(startLevel, seed, GameKind::PLAYED, settings);
}

void ProgramFlow::tableShown(bool shown) {
    if (shown) {
        current = nextScreen(Screen::TITLE, Happening::H_KEY);
    } else if (current == Screen::BEST_TEN) {
        // Only from BEST_TEN: hiding the table while another screen is current must not pull the
        // flow back to the title.
        current = Screen::TITLE;
    }
}

bool ProgramFlow::closeTable() {
    auto* menu = firstObject<MainMenu>("MainMenu");
    if (current != Screen::BEST_TEN || menu == nullptr || !menu->isShowingScores()) {
        return false;
    }
    // The menu tells the flow that the table is gone.
    menu->showScores(false);
    return true;
}

// Finishes the game first and then makes further keys wait; passEnded lets them go.
void ProgramFlow::gameLeft() {
    happen(Happening::ESCAPE);
    held.begin();
}

std::unique_ptr<Demo> ProgramFlow::startDemo() {
    std::optional<Replay> replay = findDemoReplay(table.get(), ReplayStore::defaultFolder());
    if (!replay) {
        return nullptr;
    }
    // Happens only once a replay is found. Without one the flow stays where it is, since no
    // DEMO_OVER would come to lead it out of DEMO.
    happen(Happening::IDLE);
    return std::make_unique<Demo>(std::move(*replay));
}

void ProgramFlow::demoOver() { happen(Happening::DEMO_OVER); }

// Hiding counts as ESCAPE, which leads from OPTIONS to the title but from the title stops the
// program, so pass false only while the options are the current screen.
void ProgramFlow::optionsShown(bool shown) { happen(shown ? Happening::O_KEY : Happening::ESCAPE); }

void ProgramFlow::putInForce(const Settings& changed) {
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    // The mute key may have changed the sound since: only a change made on
    // the screen overrides it.
    if (changed.muted != inForce.muted) {
        resources.setMuted(changed.muted);
    }
    resources.setSoundVolume(changed.soundVolume);
    resources.setMusicVolume(changed.musicVolume);
    TileColorManager::getInstance().setPalette(changed.palette);
    if (auto* box = firstObject<InfoBox>("InfoBox")) {
        box->showKeys(changed.bindings);
    }
    // Set last, because the mute comparison above needs the old settings.
    inForce = changed;
}

std::string ProgramFlow::saveOptions(const Settings& changed) {
    // The changes apply to this run even when the file cannot be written.
    putInForce(changed);
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const SettingsSave save = saveSettings(path, inFile, changed);
    if (save.outcome == SettingsSave::Outcome::REFUSED) {
        return save.reason;
    }
    // Moves on only after a save that was not refused, so the next save still starts from what the
    // file was last known to hold.
    inFile = changed;
    return {};
}

FinishedGame ProgramFlow::endOfGame() const {
    FinishedGame game;
    if (const Score* panel = scorePanel()) {
        game.numbers = panel->getNumbers();
    }
    game.passes = recording ? recording->passesSoFar() : 0;
    game.ended = PlayerFiles::utcText(std::chrono::system_clock::to_time_t(clock()));
    return game;
}

void ProgramFlow::finishGame(bool endedFromOutside) {
    // Runs that keep no scores stop here.
    if (!table || !recording) {
        return;
    }
    // No Escape key came in this case, so the recording is closed as if one had, before its passes
    // are counted.
    if (endedFromOutside) {
        recording->leaveWithEscape();
    }
    // Taken once for both the table and the replay, so that they carry the same end time and
    // score.
    const FinishedGame game = endOfGame();
    const ScoreEntry entry = entryOf(game);
    const int rank = table->record(entry);
    // Comes after record, so that the list of games to keep already holds this one if it entered
    // the table.
    recording->save(game, keptGames(table.get()));
    if (Score* panel = scorePanel()) {
        panel->noteBest(table->best(entry.mode));
    }
    // Announced only for a rank above 0, and not when the loop has already ended.
    if (rank > 0 && !endedFromOutside) {
        const EventScoreEntered entered(rank, table->entriesCount(entry.mode));
        lx::WorldManager::getInstance().sendEvent(&entered);
    }
}

void ProgramFlow::toggleMute() const {
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    // Changes the resource manager alone; inForce.muted keeps the settings' value, which is why
    // putInForce compares settings with settings.
    resources.setMuted(!resources.isMuted());
    lx::LogManager::getInstance().writeLog(resources.isMuted() ? "Score::eventHandler(): Sound muted"
                                                               : "Score::eventHandler(): Sound on");
}
