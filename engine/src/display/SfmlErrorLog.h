#pragma once

namespace lx::detail {

// Sends what SFML writes on its error stream (sf::err()) to the log instead
// of standard error, each line as a message at level 2, so that a game's own
// words on the terminal are not buried under the library's. Installed for the
// time the game is started; both calls may be repeated.
void routeSfmlErrorsToLog();
// Gives SFML's error stream back the buffer it had, after logging any
// unfinished line.
void restoreSfmlErrors();

} // namespace lx::detail
