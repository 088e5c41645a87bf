#include "program/ReplayProgram.h"

#include "files/PlayerFiles.h"
#include "files/QuotedText.h"
#include "files/ReplayFormat.h"
#include "program/CommandLine.h"
#include "program/Program.h"
#include "replays/ReplayPlayer.h"
#include "screens/ReplayBanner.h"

#include <lumivex/core/GameManager.h>
#include <lumivex/core/LogManager.h>
#include <lumivex/input/InputManager.h>
#include <lumivex/resources/ResourceManager.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The longest file name a message shows whole.
constexpr std::size_t SHOWN_NAME_LIMIT = 256;

std::string shownName(const std::string& file) { return printable(file, SHOWN_NAME_LIMIT); }

// The file's text, read without waiting whatever the file is (a FIFO, a
// folder, a device); false and why not when it is not a replay file that
// can be read.
bool readReplayText(const std::string& file, std::string& text, std::string& problem) {
    PlayerFiles::ReadResult read = PlayerFiles::readBounded(file, MAX_REPLAY_BYTES);
    using Status = PlayerFiles::ReadResult::Status;
    switch (read.status) {
        case Status::READ: text = std::move(read.bytes); return true;
        case Status::TOO_LARGE: problem = read.problem; return false;
        case Status::MISSING:
            problem = std::string("cannot open it: ") + std::strerror(read.error);
            return false;
        case Status::FAILED: break;
    }
    struct stat status {};
    if (read.error != 0) {
        problem = std::string("cannot read it: ") + std::strerror(read.error);
    } else if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        problem = "it is a folder";
    } else {
        problem = "it is not a regular file";
    }
    return false;
}

// For a check: "" when the well's sprites were found, else what is missing.
std::string spritesMissing() {
    const lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    for (const char* label : {"tile", "grid"}) {
        if (resources.getSprite(label) == nullptr) {
            return std::string("tumbra: the ") + label +
                   " sprite is missing; a replay cannot be checked without it";
        }
    }
    return {};
}

// Runs the loop with the player as its input until the replay is over.
void play(ReplayPlayer& player, bool verifying) {
    lx::GameManager& game = lx::GameManager::getInstance();
    lx::InputManager::getInstance().setInputSource(&player);
    if (verifying) {
        game.setPaced(false);
    } else {
        new ReplayBanner(player);
        if (lx::Music* main = lx::ResourceManager::getInstance().getMusic("tumbra_music_main")) {
            main->play(true);
        }
    }
    game.run();
    lx::InputManager::getInstance().setInputSource(nullptr);
}

} // namespace

int runReplay(const std::string& file, bool verifying, std::FILE* out, std::FILE* err) {
    std::string text;
    std::string problem;
    if (!readReplayText(file, text, problem)) {
        std::fprintf(err, "tumbra: %s: %s\n", shownName(file).c_str(), problem.c_str());
        return EXIT_USAGE;
    }
    ReplayReading reading = parseReplay(text);
    if (!reading.replay) {
        std::fprintf(err, "tumbra: %s: %s\n", shownName(file).c_str(), reading.problem.describe().c_str());
        return EXIT_USAGE;
    }
    ReplayPlayer player(std::move(*reading.replay),
                        verifying ? ReplayPlayer::Purpose::CHECKING : ReplayPlayer::Purpose::WATCHING);

    if (verifying) {
        // Nothing is heard: the audio library's silent device keeps a
        // machine without a sound card from filling standard error.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // A check leaves no file: its findings go to standard output and
        // error, and the log of a game playing in the same folder stays.
        lx::LogManager::getInstance().setFileless(true);
    }
    declareTumbraData();
    int status = EXIT_OK;
    const bool started = startTumbra(verifying ? StartFor::CHECKING : StartFor::WATCHING);
    // Watching needs the window and what the well is drawn with; checking,
    // the sprites whose sizes are the rules' too.
    const std::string missing = verifying ? spritesMissing() : whatTumbraCannotPlayWithout();
    if (!missing.empty()) {
        std::fprintf(err, "%s\n", missing.c_str());
        status = EXIT_FAILED;
    } else if (started) {
        play(player, verifying);
    } else {
        std::fprintf(err, "tumbra: the engine could not start\n");
        status = EXIT_FAILED;
    }
    stopTumbra();
    lx::LogManager::getInstance().setFileless(false);
    if (!verifying || status != EXIT_OK) {
        return status;
    }
    std::fprintf(out, "%s\n", player.getPlayedEnd().describe().c_str());
    std::fflush(out);
    if (player.getOutcome() == ReplayPlayer::Outcome::PLAYING) {
        std::fprintf(err, "tumbra: %s: stopped at pass %d, before the end\n", shownName(file).c_str(),
                     player.getPass());
        return EXIT_FAILED;
    }
    if (player.getOutcome() == ReplayPlayer::Outcome::DIFFERED) {
        std::fprintf(err, "tumbra: %s: %s\n", shownName(file).c_str(), player.getDifference().c_str());
        return EXIT_FAILED;
    }
    return EXIT_OK;
}
