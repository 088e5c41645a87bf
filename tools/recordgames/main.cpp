// tumbra-record-games: records real games into a folder, for the replay
// checks and the demo the game ships. It plays them headless, as the tests
// do (no window, no sound), with the test bot or the stacking player.
//
//   tumbra-record-games regression FOLDER
//     The bot plays until a few of its games show between them clears of one
//     to four rows, a hold, a kick, a pause, a top-out and a game left with
//     Escape; their replays are copied into FOLDER (tests/replays is made
//     this way).
//   tumbra-record-games stacked FOLDER [SEED] [--no-pause]
//     The stacking player plays one game (clears of four rows, holds, a
//     pause unless --no-pause) from SEED (7 when not given) into FOLDER. The
//     game's shipped demo is made this way.
//   tumbra-record-games sprint|ultra FOLDER [SEED] [--search COUNT] [--perfect-clear]
//     The planning player plays a SPRINT or ULTRA game from SEED (1 when
//     not given), or from each of COUNT seeds on from SEED until one shows
//     all the mode asks for: the 40 rows, a T-spin that clears rows, a combo
//     of two and a back-to-back in SPRINT; T-spins, a combo of two and
//     back-to-backs over the two minutes of ULTRA. With --perfect-clear it
//     opens with a perfect clear, trying only the seeds whose first pieces
//     allow one. The game's replay goes into FOLDER under a name that says
//     what it shows, e.g. "sprint-tspins-b2b-combo-40rows.tumbra-replay".

#include "OpeningClear.h"
#include "Stacker.h"
#include "TimedPlayer.h"

#include "files/ReplayFormat.h"
#include "files/ReplayStore.h"
#include "play/GameSeeds.h"
#include "play/GameStart.h"
#include "play/Grid.h"
#include "play/Tetronimo.h"
#include "play/Tile.h"
#include "program/Program.h"
#include "program/ProgramFlow.h"
#include "rules/GameClock.h"
#include "rules/GameEvents.h"
#include "rules/GameMode.h"
#include "screens/Score.h"
#include "support/Bot.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/display/DisplayManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/testing/EngineReset.h>
#include <lumivex/testing/FrameRecorder.h>
#include <lumivex/world/EventKeyboard.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lx::test::GameObjects;
using lx::test::PassWatcher;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program as the entry starts it, headless, in a temporary folder of its
// own (the log, the player's files), with the sprites, sounds and font of
// the build's run-time folder. The folder goes when the session ends.
class HeadlessSession {
public:
    HeadlessSession() : previousDir(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "tumbra-record-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        workDir = pattern;
        fs::current_path(workDir);
        setenv("XDG_DATA_HOME", (workDir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (workDir / "config").c_str(), 1);
        std::error_code ignored;
        fs::create_symlink(fs::path(LX_RUNTIME_DIR) / lx::FONT_FILE_NAME, workDir / lx::FONT_FILE_NAME,
                           ignored);
        for (const char* folder : {"sprites", "sounds"}) {
            fs::create_directory_symlink(fs::path(LX_RUNTIME_DIR) / folder, workDir / folder, ignored);
        }
        lx::EngineReset::setGameReset(&resetGameManagers);
        lx::EngineReset::freshHeadlessEngine(recorder);
        started = startTumbra();
    }
    ~HeadlessSession() {
        lx::EngineReset::freshEngine();
        fs::current_path(previousDir);
        std::error_code ignored;
        if (!workDir.empty()) {
            fs::remove_all(workDir, ignored);
        }
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool isStarted() const { return started; }

    // The replays saved so far, by file name.
    static std::map<std::string, Replay> savedReplays() {
        std::map<std::string, Replay> replays;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(ReplayStore::defaultFolder(), error)) {
            if (ReplayReading reading = parseReplay(contentsOf(entry.path())); reading.replay) {
                replays.emplace(entry.path().filename().string(), std::move(*reading.replay));
            }
        }
        return replays;
    }

    static void copyReplay(const std::string& name, const fs::path& target) {
        fs::copy_file(fs::path(ReplayStore::defaultFolder()) / name, target / name,
                      fs::copy_options::overwrite_existing);
    }

    std::vector<std::string> logLines() const {
        std::ifstream in(workDir / lx::LOG_FILE_NAME);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    fs::path previousDir;
    fs::path workDir;
    // The recorder outlives the engine's last reset, which still sees it.
    lx::FrameRecorder recorder;
    bool started = false;
};

void tap(lx::Key key) {
    lx::InputManager::deliver(lx::EventKeyboard(key, lx::KEY_PRESSED));
    lx::InputManager::deliver(lx::EventKeyboard(key, lx::KEY_RELEASED));
}

void passes(int count) { lx::GameManager::getInstance().runPasses(count); }

// What a game showed, as its replay's name in the output says it.
struct Features {
    std::set<int> clears;
    bool hold = false;
    bool kick = false;
    bool pause = false;
    bool topOut = false;

    std::vector<std::string> shown() const {
        std::vector<std::string> shows;
        for (const int rows : clears) {
            shows.push_back(std::to_string(rows) + (rows == 1 ? " row" : " rows"));
        }
        if (hold)
            shows.emplace_back("hold");
        if (kick)
            shows.emplace_back("kick");
        if (pause)
            shows.emplace_back("pause");
        shows.emplace_back(topOut ? "top-out" : "escape");
        return shows;
    }
};

bool kickIn(const std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find("KICK VALUE ");
        if (at != std::string::npos && lines[i][at + 11] >= '1' && lines[i][at + 11] <= '4') {
            return true;
        }
    }
    return false;
}

int recordRegressionGames(const fs::path& target) {
    constexpr std::uint32_t FIRST_SEED = 20261216;
    HeadlessSession session;
    if (!session.isStarted()) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    programFlow()->seedGames(FIRST_SEED);
    lx::test::Bot bot(31);
    bot.setPassesPerGameLimit(2500);
    Features game;
    std::set<std::string> wanted{"1 row", "2 rows", "3 rows",  "4 rows", "hold",
                                 "kick",  "pause",  "top-out", "escape"};
    std::size_t logSeen = 0;
    std::map<std::uint32_t, std::string> chosen;
    // Copied as soon as saved: the store keeps only the latest games.
    const auto copyChosen = [&] {
        for (const auto& [name, replay] : HeadlessSession::savedReplays()) {
            if (const auto found = chosen.find(replay.seed); found != chosen.end()) {
                std::cout << name << ": " << found->second << "\n";
                HeadlessSession::copyReplay(name, target);
                chosen.erase(found);
            }
        }
    };
    // The seeds the games will take, in order.
    std::vector<std::uint32_t> seeds;
    GameSeeds runSeeds(FIRST_SEED);
    for (int i = 0; i < 200; ++i) {
        seeds.push_back(runSeeds.take());
    }
    std::size_t gamesEnded = 0;
    auto* watcher = new PassWatcher;
    watcher->onEvent = [&](const lx::Event& event) {
        if (event.as<EventStart>() != nullptr) {
            copyChosen();
            game = Features{};
            logSeen = session.logLines().size();
            return;
        }
        if (const auto* placed = event.as<EventScore>(); placed != nullptr && placed->getLines() > 0) {
            game.clears.insert(placed->getLines());
        }
        if (const auto* key = event.as<lx::EventKeyboard>();
            key != nullptr && GameObjects::find().piece != nullptr) {
            game.pause = game.pause || key->getKey() == lx::P;
        }
        const GameObjects objects = GameObjects::find();
        if (event.as<EventLose>() == nullptr || objects.piece == nullptr || objects.piece->hasLost()) {
            return;
        }
        game.hold = objects.piece->getHeldType() != 0;
        game.topOut = objects.score->isActive();
        game.kick = kickIn(session.logLines(), logSeen);
        std::string name;
        bool useful = false;
        for (const std::string& feature : game.shown()) {
            useful = wanted.erase(feature) > 0 || useful;
            name += (name.empty() ? "" : ", ") + feature;
        }
        const std::uint32_t seed = seeds[gamesEnded++ % seeds.size()];
        if (useful) {
            chosen.emplace(seed, name);
        }
    };
    while (!wanted.empty() && bot.figures().games < 200 && bot.playPass()) {
    }
    stopTumbra();
    copyChosen();
    std::cout << "not shown:";
    for (const std::string& feature : wanted) {
        std::cout << " " << feature;
    }
    std::cout << "\n";
    return 0;
}

int recordStackedGame(const fs::path& target, std::uint32_t seed, bool withPause) {
    HeadlessSession session;
    if (!session.isStarted()) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    programFlow()->seedGames(seed);
    std::map<int, int> clears;
    auto* counter = new PassWatcher;
    counter->onEvent = [&clears](const lx::Event& event) {
        if (const auto* placed = event.as<EventScore>(); placed != nullptr && placed->getLines() > 0) {
            ++clears[placed->getLines()];
        }
    };
    tap(lx::ENTER);
    passes(2);
    const void* planned = nullptr;
    Stacker::Target plan;
    int presses = 0;
    for (int pass = 0; pass < 20000; ++pass) {
        const GameObjects game = GameObjects::find();
        if (game.piece == nullptr || game.piece->hasLost()) {
            break;
        }
        if (pass == 100 && withPause) {
            tap(lx::P);
            passes(40);
            tap(lx::P);
        }
        Tetronimo& piece = *game.piece;
        if (planned != piece.getTiles()[0]) {
            planned = piece.getTiles()[0];
            plan = Stacker::choose(*game.grid, piece.getTiles()[0]->getTileType(), piece.canHoldPiece(),
                                   piece.getHeldType());
            presses = 0;
        }
        const int column = game.grid->cellOf(piece.getTiles()[0]->getPosition()).column;
        if (plan.hold) {
            tap(lx::SPACE);
        } else if (piece.getRotation() != plan.rotation && presses < 4) {
            tap(lx::E);
            ++presses;
        } else if (column != plan.pivotColumn && presses < 14) {
            tap(column < plan.pivotColumn ? lx::RIGHT_ARROW : lx::LEFT_ARROW);
            ++presses;
        } else {
            tap(lx::UP_ARROW);
        }
        passes(2);
    }
    passes(5);
    tap(lx::ESCAPE);
    passes(2);
    stopTumbra();
    for (const auto& [name, replay] : HeadlessSession::savedReplays()) {
        std::cout << name << ": " << replay.end.passes << " passes, " << replay.end.lines
                  << " lines, clears of";
        for (const auto& [rows, count] : clears) {
            std::cout << " " << rows << " rows x" << count;
        }
        std::cout << "\n";
        HeadlessSession::copyReplay(name, target);
    }
    return 0;
}

// A timed game to record: its mode, the seeds to try, what it must show.
struct TimedRecording {
    GameMode mode = GameMode::SPRINT;
    std::uint32_t firstSeed = 1;
    int seeds = 1;
    bool perfectClear = false;
};

std::string describe(const TimedResult& result) {
    const ScoringStatistics& counts = result.statistics;
    std::ostringstream text;
    text << counts.rows << " rows, " << counts.pieces << " pieces, clock " << clockText(result.clockPasses)
         << ", score " << result.score << ", T-spins " << counts.tSpins << " (" << result.spinClears
         << " clearing rows, " << counts.miniTSpins << " mini), fours " << counts.clearsBySize[3]
         << ", back-to-backs " << counts.backToBacks << ", longest combo " << counts.longestCombo
         << ", perfect clears " << counts.perfectClears << ", replans " << result.replans
         << (result.modeOver ? "" : ", topped out");
    return text.str();
}

bool showsAll(const TimedRecording& recording, const TimedResult& result) {
    const ScoringStatistics& counts = result.statistics;
    const bool sprint = recording.mode == GameMode::SPRINT;
    return result.modeOver && result.spinClears >= (sprint ? 1 : 2) && counts.longestCombo >= 2 &&
           counts.backToBacks >= (sprint ? 1 : 2) && (!recording.perfectClear || counts.perfectClears > 0);
}

std::string timedName(const TimedRecording& recording, const TimedResult& result) {
    const ScoringStatistics& counts = result.statistics;
    std::string name = recording.mode == GameMode::SPRINT ? "sprint" : "ultra";
    if (counts.perfectClears > 0) {
        name += "-perfect-clear";
    }
    if (result.spinClears > 0) {
        name += "-tspins";
    }
    if (counts.backToBacks > 0) {
        name += "-b2b";
    }
    if (counts.longestCombo >= 2) {
        name += "-combo";
    }
    if (recording.mode == GameMode::SPRINT && counts.rows >= SPRINT_GOAL_ROWS) {
        name += "-40rows";
    }
    return name + ".tumbra-replay";
}

int recordTimedGame(const fs::path& target, const TimedRecording& recording) {
    HeadlessSession session;
    if (!session.isStarted()) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    // The menu keeps the mode chosen for the games after the first.
    const int modeSteps = recording.mode == GameMode::SPRINT ? 1 : 2;
    for (int step = 0; step < modeSteps; ++step) {
        tap(lx::RIGHT_ARROW);
        passes(1);
    }
    constexpr int PASS_LIMIT = 40000;
    for (int i = 0; i < recording.seeds; ++i) {
        const std::uint32_t seed = recording.firstSeed + static_cast<std::uint32_t>(i);
        std::optional<std::vector<planner::ClearingTurn>> opening;
        if (recording.perfectClear) {
            opening = planner::findOpeningClear(planner::openingPieces(seed));
            if (!opening) {
                continue;
            }
        }
        programFlow()->seedGames(seed);
        tap(lx::ENTER);
        passes(2);
        const GameObjects game = GameObjects::find();
        if (game.piece == nullptr || game.piece->getMode() != recording.mode) {
            std::cerr << "the game did not start in " << modeName(recording.mode) << "\n";
            return 1;
        }
        TimedPlayer player(opening);
        const TimedResult result = player.play(PASS_LIMIT);
        passes(5);
        tap(lx::ESCAPE);
        passes(2);
        const bool wanted = showsAll(recording, result);
        std::cout << "seed " << seed << ": " << describe(result) << (wanted ? "" : " (not all shown)")
                  << "\n";
        if (!wanted && i + 1 < recording.seeds) {
            continue;
        }
        for (const auto& [name, replay] : HeadlessSession::savedReplays()) {
            if (replay.seed == seed) {
                const std::string kept = timedName(recording, result);
                fs::copy_file(fs::path(ReplayStore::defaultFolder()) / name, target / kept,
                              fs::copy_options::overwrite_existing);
                std::cout << kept << ": " << replay.end.passes << " passes\n";
            }
        }
        stopTumbra();
        return wanted ? 0 : 3;
    }
    stopTumbra();
    std::cout << "no seed showed it all\n";
    return 3;
}

bool isNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 10 &&
           std::stoull(text) <= UINT32_MAX;
}

int usage() {
    std::cerr << "usage: tumbra-record-games regression FOLDER\n"
                 "       tumbra-record-games stacked FOLDER [SEED] [--no-pause]\n"
                 "       tumbra-record-games sprint|ultra FOLDER [SEED] [--search COUNT] [--perfect-clear]\n";
    return 2;
}

int recordTimed(const fs::path& target, GameMode mode, const std::vector<std::string>& args) {
    TimedRecording recording;
    recording.mode = mode;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--perfect-clear") {
            recording.perfectClear = true;
        } else if (args[i] == "--search" && i + 1 < args.size() && isNumber(args[i + 1]) &&
                   std::stoull(args[i + 1]) > 0 && std::stoull(args[i + 1]) <= 100000) {
            recording.seeds = static_cast<int>(std::stoull(args[++i]));
        } else if (isNumber(args[i])) {
            recording.firstSeed = static_cast<std::uint32_t>(std::stoull(args[i]));
        } else {
            return usage();
        }
    }
    return recordTimedGame(target, recording);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || !fs::is_directory(args[1])) {
        return usage();
    }
    const fs::path target = fs::absolute(args[1]);
    if (args[0] == "regression" && args.size() == 2) {
        return recordRegressionGames(target);
    }
    if (args[0] == "sprint" || args[0] == "ultra") {
        return recordTimed(target, args[0] == "sprint" ? GameMode::SPRINT : GameMode::ULTRA, args);
    }
    if (args[0] != "stacked") {
        return usage();
    }
    std::uint32_t seed = 7;
    bool withPause = true;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--no-pause") {
            withPause = false;
        } else if (isNumber(args[i])) {
            seed = static_cast<std::uint32_t>(std::stoull(args[i]));
        } else {
            return usage();
        }
    }
    return recordStackedGame(target, seed, withPause);
}
