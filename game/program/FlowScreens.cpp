/*
 * Works out screen changes from the present screen and the happening alone; nothing is stored
 * here, so the caller keeps the current screen. nextScreen deals with closing first and then goes
 * by screen, with helpers for the title and for the two screens of a running game. A happening
 * that means nothing on a screen gives the same screen back. endsPlayersGame must be asked with
 * the screen before the change, since the new one no longer shows that a game was running.
 */
#include "program/FlowScreens.h"

namespace {

// Leaves out happenings that are no key, so that IDLE, for one, does not close the best-ten table.
bool isKey(Happening what) {
    return what == Happening::ENTER || what == Happening::H_KEY || what == Happening::O_KEY ||
           what == Happening::ESCAPE || what == Happening::OTHER_KEY;
}

bool isPlayersGame(Screen screen) { return screen == Screen::GAME || screen == Screen::PAUSED; }

Screen onTitle(Happening what) {
    switch (what) {
        case Happening::ENTER: return Screen::GAME;
        case Happening::H_KEY: return Screen::BEST_TEN;
        case Happening::O_KEY: return Screen::OPTIONS;
        case Happening::ESCAPE: return Screen::STOPPED;
        case Happening::IDLE: return Screen::DEMO;
        default: return Screen::TITLE;
    }
}

// Serves GAME and PAUSED alike; giving `from` back keeps a paused game paused when an unrelated
// key comes.
Screen inGame(Screen from, Happening what) {
    switch (what) {
        case Happening::ESCAPE: return Screen::TITLE;
        case Happening::TOP_OUT: return Screen::GAME_OVER;
        case Happening::GAME_PAUSED: return Screen::PAUSED;
        case Happening::GAME_RESUMED: return Screen::GAME;
        default: return from;
    }
}

} // namespace

Screen nextScreen(Screen from, Happening what) {
    // Tested before the switch so that closing stops every screen, even CHECKING, which ignores
    // Escape.
    if (what == Happening::CLOSED) {
        return Screen::STOPPED;
    }
    switch (from) {
        case Screen::TITLE: return onTitle(what);
        // Any key closes the table; Escape too, without quitting.
        case Screen::BEST_TEN: return isKey(what) ? Screen::TITLE : from;
        // Escape leaves the options; every other key is theirs.
        case Screen::OPTIONS: return what == Happening::ESCAPE ? Screen::TITLE : from;
        case Screen::GAME:
        case Screen::PAUSED: return inGame(from, what);
        case Screen::GAME_OVER: return what == Happening::ESCAPE ? Screen::TITLE : from;
        // Keys do not move the flow here, not even Escape; it waits to be told that the demo was
        // put away.
        case Screen::DEMO: return what == Happening::DEMO_OVER ? Screen::TITLE : from;
        case Screen::WATCHING:
            // A run that shows a replay creates no menu, so Escape stops the program where a game
            // would go back to the title.
            if (what == Happening::ESCAPE) {
                return Screen::STOPPED;
            }
            return what == Happening::REPLAY_OVER ? Screen::WATCHED : from;
        case Screen::WATCHED:
            return what == Happening::ESCAPE || what == Happening::ENTER ? Screen::STOPPED : from;
        case Screen::CHECKING: return what == Happening::REPLAY_OVER ? Screen::STOPPED : from;
        case Screen::STOPPED: return from;
    }
    return from;
}

bool endsPlayersGame(Screen from, Happening what) {
    if (!isPlayersGame(from)) {
        return false;
    }
    // A top-out moves on to GAME_OVER, which is not a running game, so the Escape that follows
    // does not end the same game twice.
    return what == Happening::ESCAPE || what == Happening::TOP_OUT || what == Happening::CLOSED;
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::TITLE: return "title";
        case Screen::BEST_TEN: return "best ten";
        case Screen::OPTIONS: return "options";
        case Screen::GAME: return "game";
        case Screen::PAUSED: return "paused";
        case Screen::GAME_OVER: return "game over";
        case Screen::DEMO: return "demo";
        case Screen::WATCHING: return "watching";
        case Screen::WATCHED: return "watched";
        case Screen::CHECKING: return "checking";
        case Screen::STOPPED: return "stopped";
    }
    return "?";
}
