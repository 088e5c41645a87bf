#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest piece of a user's text that a message quotes.
inline constexpr std::size_t QUOTE_LIMIT = 40;

// `text` for a message on a terminal: cut to `limit` characters (then
// marked with "..."), and every byte that is not printable ASCII shown as
// '?', so that an argument or a file's line can neither flood the message
// nor drive the terminal.
std::string printable(std::string_view text, std::size_t limit);

// `text` made printable and cut at QUOTE_LIMIT, in single quotes.
std::string quoted(std::string_view text);
