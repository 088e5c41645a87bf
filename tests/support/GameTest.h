#pragma once

#include "support/EngineTest.h"

#include <lumivex/input/Key.h>
#include <lumivex/testing/AudioRecorder.h>
#include <lumivex/world/Object.h>
#include <lumivex/world/ObjectList.h>

#include <functional>
#include <string>
#include <vector>

class Grid;
class Tetronimo;

namespace lx::test {

// A whole game, headless: a fresh engine that never opens a window (the
// frame recorder stands in for it), the game's sprites, sounds and music
// from the run-time folder, and an audio recorder that hears what plays.
// Keys go in as the input manager delivers them; passes run as the loop runs
// them, counted, without sleeping.
class GameTest : public EngineTest {
protected:
    void SetUp() override;

    // Starts the engine, the tile colours and the assets, with no game object.
    void startEngine();
    // Starts the whole program as the entry does (menu, score panel, info box),
    // then makes `seed` the next game's seed so that the game is known.
    void startProgram(unsigned int seed = 1);

    static void press(Key key);
    static void release(Key key);
    // Press and release in one go, as a tap between two passes.
    static void tap(Key key);
    // Runs `count` passes of the loop; answers how many ran.
    static int passes(int count = 1);
    // Runs passes until `done` holds, at most `limit`; how many ran.
    static int passesUntil(const std::function<bool()>& done, int limit = 100);
    // Sends a game event to every object, as the game's objects do.
    static void send(const Event& event);

    // The objects of the world with this type name, in list order.
    static std::vector<Object*> objectsOfType(const std::string& typeName);
    // The only object of the type, or null (and a failure) when not exactly one.
    template <typename T>
    static T* the(const std::string& typeName) {
        const std::vector<Object*> found = objectsOfType(typeName);
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " objects of type " << typeName;
            return nullptr;
        }
        return static_cast<T*>(found.front());
    }
    static int countOfType(const std::string& typeName) {
        return static_cast<int>(objectsOfType(typeName).size());
    }

    // The grid's table as 25 lines of 10 cells: '.' empty, else the letter of
    // the piece (I O J L T S Z), '#' for anything else.
    static std::string tableText(const Grid& grid);
    // Fills the grid's table from a picture in the same letters, one line per
    // row from the row `firstRow`, creating the placed tiles that stand there.
    static void placeTiles(Grid& grid, int firstRow, const std::vector<std::string>& rows);

    // The well as last shown: 25 rows of the 20 characters between the walls.
    std::string wellOnScreen() const;
    // The last shown frame's text in a region of the window.
    std::string shown(int left, int top, int width, int height) const;

    // Everything played or stopped, oldest first, as AudioCall::describe says.
    std::vector<std::string> audioHeard() const { return audio.descriptions(); }

    AudioRecorder audio;
};

// The letter of a piece type in table pictures, and back.
char pieceLetter(int tileType);
int pieceOfLetter(char letter);

} // namespace lx::test
