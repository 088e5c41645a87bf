/*
 * Keeps finished replays as files named by their end time and score. save() makes the folder,
 * picks a free name, writes the serialised replay whole and then prunes: removeOld reads the names
 * back with readName and deletes the oldest beyond KEPT_OTHERS, sparing games found in the
 * caller's table. Pruning knows a game only by its name, so freeName and readName must agree on
 * the form. A failure goes through cannotSave, and save() answers "" instead of a path.
 */
#include "ReplayStore.h"

#include "PlayerFiles.h"

#include <lumivex/core/LogManager.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// "2026-12-15T22:19:42Z": the end of a game in a replay's name.
constexpr std::size_t UTC_TEXT_LENGTH = 20;

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The end and score a replay's file name gives ("<ended>-<score>" or
// "<ended>-<score>-<n>" for a second game of the same second and score),
// or false for a name the store did not make.
bool readName(std::string_view name, ReplayStore::KeptGame& game) {
    const std::string_view extension = ReplayStore::EXTENSION;
    // After the time come at least a '-' and one digit, hence the + 2; the size test also keeps
    // the index that follows within the name.
    if (!name.ends_with(extension) || name.size() < UTC_TEXT_LENGTH + 2 + extension.size() ||
        name[UTC_TEXT_LENGTH] != '-') {
        return false;
    }
    std::string_view rest = name.substr(UTC_TEXT_LENGTH + 1);
    rest.remove_suffix(extension.size());
    // For "1200-2" the score is "1200" and the part after the dash must be digits; "1200-" is
    // refused, as isDigits is false for an empty text.
    const std::string_view score = rest.substr(0, rest.find('-'));
    if (!isDigits(score) || score.size() > 10 ||
        (score.size() < rest.size() && !isDigits(rest.substr(score.size() + 1)))) {
        return false;
    }
    game.ended = std::string(name.substr(0, UTC_TEXT_LENGTH));
    // At most 10 digits reach stoll, so it cannot overflow; a value such as 9999999999 is held to
    // the largest int.
    game.score = static_cast<int>(std::min(std::stoll(std::string(score)), 2147483647LL));
    return true;
}

// The copy number is not compared, so every copy of a listed second and score is spared.
bool inTable(const ReplayStore::KeptGame& game, const std::vector<ReplayStore::KeptGame>& table) {
    return std::any_of(table.begin(), table.end(), [&game](const ReplayStore::KeptGame& entry) {
        return entry.ended == game.ended && entry.score == game.score;
    });
}

} // namespace

ReplayStore::ReplayStore(std::string replayFolder) : folder(std::move(replayFolder)) {}

std::string ReplayStore::defaultFolder() {
    const std::string data = PlayerFiles::dataFolder();
    return data.empty() ? std::string() : data + "/replays";
}

std::string ReplayStore::save(const Replay& replay, const std::string& ended,
                              const std::vector<KeptGame>& table) {
    if (!saving()) {
        return {};
    }
    if (const std::string why = PlayerFiles::makeFolder(folder); !why.empty()) {
        cannotSave(why);
        return {};
    }
    const std::string path = folder + "/" + freeName(ended, replay.end.score);
    if (const std::string why = PlayerFiles::writeWhole(path, serialiseReplay(replay)); !why.empty()) {
        cannotSave(why);
        return {};
    }
    // Only once the new file is written, so that a failed save deletes nothing.
    removeOld(table);
    return path;
}

std::string ReplayStore::freeName(const std::string& ended, int score) const {
    const std::string stem = ended + "-" + std::to_string(score);
    std::string name = stem + EXTENSION;
    std::error_code error;
    // With a score of 1200 the names tried end in "-1200", "-1200-2", "-1200-3", until one is not
    // there.
    for (int copy = 2; std::filesystem::exists(folder + "/" + name, error); ++copy) {
        name = stem + "-" + std::to_string(copy) + EXTENSION;
    }
    return name;
}

void ReplayStore::removeOld(const std::vector<KeptGame>& table) const {
    std::vector<std::string> others;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        KeptGame game;
        if (entry.is_regular_file(error) && readName(name, game) && !inTable(game, table)) {
            others.push_back(name);
        }
    }
    if (others.size() <= KEPT_OTHERS) {
        return;
    }
    // Names start with the end in UTC, so that the newest sort last.
    std::sort(others.begin(), others.end());
    // With KEPT_OTHERS + 3 names, i runs from 0 to 2 and the three oldest go; adding on the left
    // avoids an unsigned subtraction. A failed removal is ignored.
    for (std::size_t i = 0; i + KEPT_OTHERS < others.size(); ++i) {
        std::filesystem::remove(folder + "/" + others[i], error);
    }
}

void ReplayStore::cannotSave(const std::string& why) {
    failed = true;
    std::fprintf(stderr, "tumbra: cannot save replays in %s (%s); the game goes on without them\n",
                 folder.c_str(), why.c_str());
    lx::LogManager::getInstance().writeLog("ReplayStore::save(): Cannot save replays in '%s': %s",
                                           folder.c_str(), why.c_str());
}
