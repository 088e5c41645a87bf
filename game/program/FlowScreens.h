#pragma once

// The screens of the program and what moves it from one to the next, as a
// pure function: the flow follows it, and a test reads it as a table.

enum class Screen {
    TITLE,     // the title menu, banners shown
    BEST_TEN,  // the title menu showing the best-ten table
    OPTIONS,   // the title menu's options screen, which has every key
    GAME,      // a player's game under way
    PAUSED,    // a player's game paused
    GAME_OVER, // a player's game topped out, still in view
    DEMO,      // the title menu showing a recorded game
    WATCHING,  // a replay played in the window
    WATCHED,   // a replay played to its end, its last picture held
    CHECKING,  // a replay played without a window to check its end
    STOPPED,   // the loop has ended
};

enum class Happening {
    ENTER,
    H_KEY,
    O_KEY,
    ESCAPE,
    OTHER_KEY,
    // The menu went 30 seconds without a key.
    IDLE,
    // The menu put its demo away (a key, or its end shown long enough).
    DEMO_OVER,
    GAME_PAUSED,
    GAME_RESUMED,
    TOP_OUT,
    REPLAY_OVER,
    // The loop ended from outside: the window closed or a stop signal came.
    CLOSED,
};

// The screen after `what` happens on `from`; `from` when it changes nothing.
Screen nextScreen(Screen from, Happening what);

// Whether `what` on `from` ends a player's game, which is then entered in
// the best-ten table and its replay saved.
bool endsPlayersGame(Screen from, Happening what);

const char* screenName(Screen screen);
