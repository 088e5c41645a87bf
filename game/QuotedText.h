#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest piece of a user's text that a message quotes.
inline constexpr std::size_t QUOTE_LIMIT = 40;

// `text` in single quotes for a message on a terminal: cut to QUOTE_LIMIT
// characters (then marked with "..."), and every byte that is not printable
// ASCII shown as '?', so that an argument or a file's line can neither flood
// the message nor drive the terminal.
std::string quoted(std::string_view text);
