/*
 * Copies at most QUOTE_LIMIT bytes between single quotes, putting '?' for control and non-ASCII
 * ones.
 */
#include "QuotedText.h"

std::string quoted(std::string_view text) {
    const bool cut = text.size() > QUOTE_LIMIT;
    std::string result = "'";
    for (const char c : text.substr(0, QUOTE_LIMIT)) {
        result.push_back(c >= ' ' && c <= '~' ? c : '?');
    }
    result.append(cut ? "...'" : "'");
    return result;
}
