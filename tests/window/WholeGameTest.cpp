// One whole game through the real program on a real (virtual) screen: the
// built `tumbra` runs under libfaketime, so that its pieces are known, and
// gets its keys from xdotool. The test works out from the same seed where
// each piece must go to clear a row, then lets the stack reach the top, and
// reads what the window shows and what the log says; then starts the program
// again to see the game's score saved.

#include "files/PlayerFiles.h"
#include "files/ScoreTable.h"
#include "play/Grid.h"
#include "play/Tile.h"
#include "rules/GameEvents.h"
#include "rules/PieceRules.h"
#include "window/ChildProgram.h"
#include "window/WindowTest.h"

// After SFML (through WindowTest.h): Xlib defines macros its headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lx::test {
namespace {

constexpr const char* FAKETIME = "/usr/bin/faketime";
// The calendar time the program starts at, and so its piece seed (give or
// take the second it takes to start): 2026-01-01 12:00:00 UTC.
constexpr const char* START_TIME = "@2026-01-01 12:00:00";
constexpr long START_SECONDS = 1767268800;

constexpr int CELL_HEIGHT = 24;
constexpr float CELL_WIDTH = 1024.0f / 84.0f;
// The spawn column of every piece's pivot, and where a piece lands when its
// cells are laid out from the spawn.
constexpr int SPAWN_COLUMN = 5;

// ---- What the window shows --------------------------------------------------

// A shot of one window, read from the X server.
class Shot {
public:
    explicit Shot(unsigned long window) {
        ::Display* connection = XOpenDisplay(nullptr);
        if (connection == nullptr) {
            return;
        }
        XImage* image = XGetImage(connection, window, 0, 0, 1024, 768, AllPlanes, ZPixmap);
        if (image != nullptr) {
            pixels.resize(1024 * 768);
            for (int y = 0; y < 768; ++y) {
                for (int x = 0; x < 1024; ++x) {
                    pixels[static_cast<std::size_t>(y * 1024 + x)] = XGetPixel(image, x, y) & 0xFFFFFFUL;
                }
            }
            XDestroyImage(image);
        }
        XCloseDisplay(connection);
    }

    bool taken() const { return !pixels.empty(); }

    // The pixels at the heart of a character cell, where every glyph but a
    // full stop leaves ink and no neighbour's edge reaches, row by row.
    std::vector<unsigned long> cell(int column, int row) const {
        const float x = static_cast<float>(column) * CELL_WIDTH;
        const int left = static_cast<int>(std::floor(x + 2.0f));
        const int right = static_cast<int>(std::ceil(x + 8.0f));
        const int top = row * CELL_HEIGHT + 7;
        std::vector<unsigned long> found;
        for (int y = top; y < top + 12 && y < 768; ++y) {
            for (int px = std::max(left, 0); px < right && px < 1024; ++px) {
                found.push_back(pixels[static_cast<std::size_t>(y * 1024 + px)]);
            }
        }
        return found;
    }

    // A glyph: a few clearly lit pixels.
    bool inked(int column, int row) const {
        const std::vector<unsigned long> found = cell(column, row);
        const auto lit = std::count_if(found.begin(), found.end(), [](unsigned long pixel) {
            return std::max({pixel >> 16 & 0xFFUL, pixel >> 8 & 0xFFUL, pixel & 0xFFUL}) > 96;
        });
        return lit >= 3;
    }

    // The cells of a row with something drawn in them, as '#' and '.'.
    std::string inkRow(int row, int fromColumn, int toColumn) const {
        std::string text;
        for (int column = fromColumn; column <= toColumn; ++column) {
            text += inked(column, row) ? '#' : '.';
        }
        return text;
    }

private:
    std::vector<unsigned long> pixels;
};

// How a text looks in inkRow's terms: a '#' for each character, '.' for a space.
std::string inkOf(const std::string& text) {
    std::string ink;
    for (const char c : text) {
        ink += c == ' ' ? '.' : '#';
    }
    return ink;
}

// The ink of the cells where `text` stands when centred on `centre`, as
// drawString centres it, with one cell more on either side.
std::string centredInk(const Shot& shot, int row, int centre, const std::string& text) {
    const int start = centre - static_cast<int>(text.size()) / 2;
    return shot.inkRow(row, start - 1, start + static_cast<int>(text.size()));
}

std::string paddedInk(const std::string& text) {
    std::string padded(1, '.');
    padded.append(inkOf(text)).append(1, '.');
    return padded;
}

// ---- Where the pieces go ----------------------------------------------------

using Table = std::array<std::array<bool, GRID_COLUMNS>, GRID_ROWS>;

struct Cell {
    int column;
    int row;
};

// A piece's cells turned `rotation` quarter turns at the top of the well,
// relative to the spawn pivot's row: at the top every turn fits at the first
// kick test, which shifts the piece by that test's offsets.
std::array<Cell, PIECE_SLOTS> turnedAtSpawn(int pieceType, int rotation) {
    const Vector kick = kickOffset(0, 0, pieceType) + kickOffset(0, rotation, pieceType) * -1.0f;
    std::array<Cell, PIECE_SLOTS> cells{};
    for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
        const Vector offset = rotateOffset(slot, pieceType, rotation);
        cells[static_cast<std::size_t>(slot)] = {
            SPAWN_COLUMN + static_cast<int>(std::lround(kick.x + offset.x)),
            static_cast<int>(std::lround(kick.y + offset.y))};
    }
    return cells;
}

bool freeAt(const Table& table, const std::array<Cell, PIECE_SLOTS>& cells, int dx, int dy) {
    return std::all_of(cells.begin(), cells.end(), [&](Cell c) {
        const int column = c.column + dx;
        const int row = c.row + dy;
        return column >= 0 && column < GRID_COLUMNS && row < GRID_ROWS &&
               (row < 0 || !table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    });
}

// Drops the cells from row -4 (above everything) at shift `dx`, writes them
// into the table and clears full rows; the rows cleared, or -1 when a cell
// ends in the top row or above it after the clear (a top-out).
int dropInto(Table& table, const std::array<Cell, PIECE_SLOTS>& cells, int dx) {
    int dy = -8;
    while (freeAt(table, cells, dx, dy + 1)) {
        ++dy;
    }
    bool aboveWell = false;
    for (const Cell c : cells) {
        if (c.row + dy < 0) {
            aboveWell = true;
        } else {
            table[static_cast<std::size_t>(c.row + dy)][static_cast<std::size_t>(c.column + dx)] = true;
        }
    }
    Table packed{};
    int target = GRID_ROWS - 1;
    int cleared = 0;
    for (int row = GRID_ROWS - 1; row >= 0; --row) {
        const auto& line = table[static_cast<std::size_t>(row)];
        if (std::all_of(line.begin(), line.end(), [](bool filled) { return filled; })) {
            ++cleared;
        } else {
            packed[static_cast<std::size_t>(target--)] = line;
        }
    }
    table = packed;
    const auto& top = table[0];
    const bool topTaken = std::any_of(top.begin(), top.end(), [](bool filled) { return filled; });
    return aboveWell && cleared == 0 ? -1 : (topTaken ? -1 : cleared);
}

// A well judged by its holes, height and roughness; cleared rows count for it.
double judge(const Table& table, int cleared) {
    int holes = 0;
    int height = 0;
    int roughness = 0;
    int previous = -1;
    for (std::size_t column = 0; column < GRID_COLUMNS; ++column) {
        int columnHeight = 0;
        for (std::size_t row = 0; row < GRID_ROWS; ++row) {
            if (table[row][column]) {
                columnHeight = std::max(columnHeight, GRID_ROWS - static_cast<int>(row));
            } else if (columnHeight > 0) {
                ++holes;
            }
        }
        height += columnHeight;
        roughness += previous < 0 ? 0 : std::abs(columnHeight - previous);
        previous = columnHeight;
    }
    return 0.76 * cleared - 0.51 * height - 0.36 * holes - 0.18 * roughness;
}

// The keys of one piece: turns, moves and the hard drop.
std::string keysFor(int rotation, int shift) {
    std::string keys;
    for (int turn = 0; turn < (rotation == 3 ? 1 : rotation); ++turn) {
        keys += rotation == 3 ? " q" : " e";
    }
    for (int move = 0; move < std::abs(shift); ++move) {
        keys += shift < 0 ? " Left" : " Right";
    }
    return keys + " Up";
}

// The keys of a game from the seed: first pieces placed until a row clears,
// then pieces dropped where they appear until the stack reaches the top.
struct GamePlan {
    int firstPiece = 0;
    std::string keysToClear;
    std::string keysToTopOut;
    int rowsCleared = 0;
};

std::optional<GamePlan> planGame(unsigned int seed) {
    GamePlan plan;
    AdditiveRandom random(seed);
    PieceSequence sequence;
    sequence.fillBags(true, random);
    int piece = sequence.nextType(random);
    plan.firstPiece = piece;
    Table table{};
    for (int placed = 0; placed < 200; ++placed) {
        int bestRotation = 0;
        int bestShift = 0;
        if (plan.rowsCleared == 0) {
            double best = -1e18;
            for (int rotation = 0; rotation < ROTATION_STATES; ++rotation) {
                for (int shift = -GRID_COLUMNS; shift <= GRID_COLUMNS; ++shift) {
                    Table trial = table;
                    const auto cells = turnedAtSpawn(piece, rotation);
                    if (!freeAt(Table{}, cells, shift, 10)) {
                        continue;
                    }
                    const int cleared = dropInto(trial, cells, shift);
                    const double value = cleared < 0 ? -1e9 : judge(trial, cleared);
                    if (value > best) {
                        best = value;
                        bestRotation = rotation;
                        bestShift = shift;
                    }
                }
            }
        }
        const int next = sequence.nextType(random); // taken before the piece locks
        const int cleared = dropInto(table, turnedAtSpawn(piece, bestRotation), bestShift);
        if (cleared < 0) {
            plan.keysToTopOut += keysFor(bestRotation, bestShift);
            return plan;
        }
        (plan.rowsCleared == 0 ? plan.keysToClear : plan.keysToTopOut) += keysFor(bestRotation, bestShift);
        plan.rowsCleared += cleared;
        if (cleared == 0) {
            static_cast<void>(random.next()); // the placement sound's draw
        }
        piece = next;
        if (plan.rowsCleared == 0 && placed > 60) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The piece type whose spawn cells are the four tiles the piece logged at
// construction ("Creating tile N at (x, y)"), or 0.
int firstPieceInLog(const std::vector<std::string>& lines) {
    std::vector<Vector> tiles;
    for (const std::string& line : lines) {
        float x = 0;
        float y = 0;
        int slot = 0;
        if (std::sscanf(messageOf(line).c_str(), "Tetronimo::Tetronimo(): Creating tile %d at (%f, %f)",
                        &slot, &x, &y) == 3) {
            tiles.push_back({x, y});
        }
    }
    if (tiles.size() != PIECE_SLOTS) {
        return 0;
    }
    for (int type = 1; type <= PIECE_TYPES; ++type) {
        bool same = true;
        for (int slot = 0; slot < PIECE_SLOTS; ++slot) {
            const Vector offset = shapeOffset(slot, type);
            same = same && tiles[static_cast<std::size_t>(slot)] == tiles[0] + Vector(2 * offset.x, offset.y);
        }
        if (same) {
            return type;
        }
    }
    return 0;
}

// The seconds past the start time in the stamp of the first log line with `message`.
std::optional<long> secondsAtLine(const std::vector<std::string>& lines, const std::string& message) {
    for (const std::string& line : lines) {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        if (messageOf(line) == message &&
            std::sscanf(line.c_str(), "[%d:%d:%d]", &hours, &minutes, &seconds) == 3) {
            return (hours - 12) * 3600L + minutes * 60L + seconds;
        }
    }
    return std::nullopt;
}

// ---- The test ---------------------------------------------------------------

class WholeGameTest : public WindowTest {
protected:
    // Waits for `count` log lines whose message begins with `message`.
    bool waitForLog(const std::string& message, std::size_t count = 1) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::string> lines = logLines();
            const auto found = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return messageOf(line).rfind(message, 0) == 0;
            });
            if (static_cast<std::size_t>(found) >= count) {
                // The pass that wrote it goes on to draw: let it reach the screen.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool typeKeys(const std::string& keys) const {
        std::string command = "xdotool windowfocus --sync ";
        command.append(std::to_string(window)).append(" key --delay 25").append(keys);
        return runCommand(command);
    }

    unsigned long window = 0;
};

TEST_F(WholeGameTest, StartClearARowTopOutBackToTheMenuAndQuit) {
    ASSERT_TRUE(std::filesystem::exists(FAKETIME)) << "faketime is missing (Debian package faketime)";
    for (const char* runtimeFile : {"sprites", "sounds"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / runtimeFile,
                                                  workDir / runtimeFile);
    }
    ChildProgram tumbra;
    // The faked clock in UTC and the monotonic clock left real (the loop's
    // pace); the faked-time library loads ahead of a sanitizer's runtime.
    ASSERT_TRUE(tumbra.start({FAKETIME, "-f", START_TIME, std::string(LX_RUNTIME_DIR) + "/tumbra"},
                             (workDir / "tumbra.out").string(), {"TZ=UTC", "FAKETIME_DONT_FAKE_MONOTONIC=1"},
                             "verify_asan_link_order=0"));
    window = waitForTumbraWindow(std::chrono::seconds(20));
    ASSERT_NE(window, 0ul) << "the program's window never appeared";
    ASSERT_TRUE(waitForLog("InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)"));
    const Shot menu(window);
    ASSERT_TRUE(menu.taken());
    EXPECT_EQ(centredInk(menu, 29, 42, "High Score: 0"), paddedInk("High Score: 0"));

    // Start: the first piece shows which second the seed was taken in.
    ASSERT_TRUE(typeKeys(" Return"));
    ASSERT_TRUE(waitForLog("Queue::Queue(): Creating Queue box at (74.000000, 2.000000)"));
    const std::vector<std::string> lines = logLines();
    const std::optional<long> second =
        secondsAtLine(lines, "Score::Score(): Creating score at (5.000000, 2.000000)");
    ASSERT_TRUE(second.has_value());
    std::optional<GamePlan> plan;
    for (const long candidate : {*second, *second - 1}) {
        plan = planGame(static_cast<unsigned int>(START_SECONDS + candidate));
        if (plan && plan->firstPiece == firstPieceInLog(lines)) {
            break;
        }
        plan.reset();
    }
    ASSERT_TRUE(plan.has_value()) << "no seed near the start time gives the first piece, or no row clears";

    // Clear a row, and see the score.
    const Shot started(window);
    ASSERT_TRUE(typeKeys(plan->keysToClear));
    ASSERT_TRUE(waitForLog("Tile::eventHandler(): Clearing tile at",
                           static_cast<std::size_t>(GRID_COLUMNS * plan->rowsCleared)));
    const int points = basePoints(plan->rowsCleared);
    const int digits = static_cast<int>(std::to_string(points).size());
    const Shot cleared(window);
    EXPECT_EQ(started.inkRow(6, 7, 10), "#...") << "the score starts at 0";
    const std::string scoreInk = cleared.inkRow(6, 7, 7 + digits);
    EXPECT_EQ(scoreInk, std::string(static_cast<std::size_t>(digits), '#') + '.') << "score " << points;
    for (int column = 7; column < 7 + digits; ++column) {
        EXPECT_EQ(cleared.cell(column, 6), cleared.cell(column, 9))
            << "score and high score differ, column " << column;
    }
    // The score begins with a "1" (100, 1000) as the level below it reads.
    if (std::to_string(points).front() == '1') {
        EXPECT_EQ(cleared.cell(7, 6), cleared.cell(7, 12));
    }
    EXPECT_EQ(centredInk(started, 20, 15, "Left: Move Left"), paddedInk("Left: Move Left"));

    // Top out: the game-over text replaces the controls.
    ASSERT_TRUE(typeKeys(plan->keysToTopOut));
    ASSERT_TRUE(waitForLog("Grid::tetronimoPlaced(): Game Over! Tile reached the top of the grid."));
    const Shot over(window);
    EXPECT_EQ(centredInk(over, 20, 15, "GAME OVER!!"), paddedInk("GAME OVER!!"));
    EXPECT_EQ(centredInk(over, 22, 15, "Press ESC to Exit"), paddedInk("Press ESC to Exit"));
    EXPECT_EQ(over.inkRow(21, 6, 24), std::string(19, '.'));
    EXPECT_EQ(over.inkRow(23, 6, 24), std::string(19, '.'));
    EXPECT_EQ(centredInk(over, 24, 15, "New best score!"), paddedInk("New best score!"));

    // Escape: back to a menu with the high score.
    ASSERT_TRUE(typeKeys(" Escape"));
    ASSERT_TRUE(waitForLog("Score::eventHandler(): ESCAPE pressed, ending game."));
    const Shot back(window);
    std::string highScoreLine = "High Score: ";
    highScoreLine.append(std::to_string(points));
    EXPECT_EQ(centredInk(back, 29, 42, highScoreLine), paddedInk(highScoreLine));
    EXPECT_FALSE(back.inked(5, 4)) << "the score panel is gone";
    EXPECT_FALSE(back.inked(15, 20)) << "the info box is gone";

    // Escape on the menu: the program ends with status 0 after its shut-down.
    ASSERT_TRUE(typeKeys(" Escape"));
    EXPECT_EQ(tumbra.waitForExit(std::chrono::seconds(20)), 0);
    std::vector<std::string> messages;
    for (const std::string& line : logLines()) {
        messages.push_back(messageOf(line));
    }
    const std::vector<std::string> ending = {"Score::eventHandler(): ESCAPE pressed, quitting.",
                                             "WorldManager::shutDown(): World manager shutting down",
                                             "TileColor::shutDown()",
                                             "GameManager::shutDown()",
                                             "ResourceManager::shutDown()",
                                             "InputManager::shutDown()",
                                             "DisplayManager::shutDown()"};
    auto from = messages.begin();
    for (const std::string& wanted : ending) {
        from = std::find(from, messages.end(), wanted);
        ASSERT_NE(from, messages.end()) << "missing or out of order: " << wanted;
    }
    EXPECT_EQ(
        std::count(messages.begin(), messages.end(), "Score::eventHandler(): ESCAPE pressed, ending game."),
        1);

    // The game was saved: started again, the program shows its score.
    const ParsedScoreTable saved = parseScoreTable(
        PlayerFiles::readBounded(PlayerFiles::dataFolder() + "/scores.tsv", SCORE_TABLE_MAX_BYTES).bytes);
    ASSERT_EQ(saved.problem, "");
    ASSERT_EQ(saved.entries.size(), 1U);
    EXPECT_EQ(saved.entries[0].score, points);
    EXPECT_EQ(saved.entries[0].lines, plan->rowsCleared);
    ChildProgram again;
    ASSERT_TRUE(again.start({std::string(LX_RUNTIME_DIR) + "/tumbra"}, (workDir / "again.out").string(), {},
                            "verify_asan_link_order=0"));
    window = waitForTumbraWindow(std::chrono::seconds(20));
    ASSERT_NE(window, 0ul) << "the program's window never appeared again";
    ASSERT_TRUE(waitForLog("InfoBox::InfoBox(): Creating info box at (15.000000, 17.000000)"));
    const Shot restarted(window);
    EXPECT_EQ(centredInk(restarted, 29, 42, highScoreLine), paddedInk(highScoreLine));
    ASSERT_TRUE(typeKeys(" Escape"));
    EXPECT_EQ(again.waitForExit(std::chrono::seconds(20)), 0);
}

} // namespace
} // namespace lx::test
