/*
 * Makes text fit for a terminal message; quoted() builds on printable(), whose "..." therefore
 * lands inside the quotes: 41 bytes give 40 and the mark.
 */
#include "files/QuotedText.h"

std::string printable(std::string_view text, std::size_t limit) {
    std::string result;
    for (const char c : text.substr(0, limit)) {
        result.push_back(c >= ' ' && c <= '~' ? c : '?');
    }
    if (text.size() > limit) {
        result.append("...");
    }
    return result;
}

std::string quoted(std::string_view text) {
    std::string result = "'";
    result.append(printable(text, QUOTE_LIMIT)).append("'");
    return result;
}
