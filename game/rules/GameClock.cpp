/*
 * Converts pass counts to clock text and back, and works out rates from them. Reading checks the
 * shape, then the digits, then formats the resulting count again and accepts it only if the text
 * comes out identical.
 */
#include "rules/GameClock.h"

#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// More minutes than INT_MAX passes hold (1193046) and few enough digits that
// nothing overflows on the way.
constexpr std::size_t MAX_MINUTE_DIGITS = 8;

// Divides as double, so 90 pieces in 1800 passes keep their fraction and come to 1.5 a second.
double perPass(int amount, int passes) { return passes > 0 ? static_cast<double>(amount) / passes : 0.0; }

} // namespace

std::string clockText(int passes) {
    // Widened before multiplying, as a large int count times 100 would overflow. 100 passes give
    // 333 hundredths, shown as "0:03.33".
    const long long hundredths =
        passes > 0 ? static_cast<long long>(passes) * 100 / CLOCK_PASSES_PER_SECOND : 0;
    const long long minutes = hundredths / 6000;
    const long long seconds = hundredths / 100 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", minutes, seconds, hundredths % 100);
    return text;
}

std::optional<int> clockPassesOf(std::string_view text) {
    // ":SS.hh" after one to MAX_MINUTE_DIGITS digits of minutes.
    const std::size_t colon = text.find(':');
    // A missing colon is npos, which fails the length limit before colon + 6 is computed, and the
    // size test guards the index after it.
    if (colon == 0 || colon > MAX_MINUTE_DIGITS || text.size() != colon + 6 || text[colon + 3] != '.') {
        return std::nullopt;
    }
    // Answers -1 at the first character that is not a digit, signs and spaces included.
    const auto digitsAt = [text](std::size_t at, std::size_t count) -> std::int64_t {
        std::int64_t value = 0;
        for (const char c : text.substr(at, count)) {
            if (c < '0' || c > '9') {
                return -1;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const std::int64_t minutes = digitsAt(0, colon);
    const std::int64_t seconds = digitsAt(colon + 1, 2);
    const std::int64_t hundredths = digitsAt(colon + 4, 2);
    if (minutes < 0 || seconds < 0 || seconds > 59 || hundredths < 0) {
        return std::nullopt;
    }
    const std::int64_t total = (minutes * 60 + seconds) * 100 + hundredths;
    // Adding 99 rounds the division up: "0:03.33" gives (9990 + 99) / 100 = 100 passes, where
    // cutting would give 99. The range is tested before the cast to int.
    const std::int64_t passes = (total * CLOCK_PASSES_PER_SECOND + 99) / 100;
    // Leading zeros and the hundredths the clock skips do not read back as
    // themselves.
    if (passes > INT_MAX || clockText(static_cast<int>(passes)) != text) {
        return std::nullopt;
    }
    return static_cast<int>(passes);
}

double piecesPerSecond(int pieces, int passes) { return perPass(pieces, passes) * CLOCK_PASSES_PER_SECOND; }

double rowsPerMinute(int rows, int passes) { return perPass(rows, passes) * CLOCK_PASSES_PER_MINUTE; }

double scorePerMinute(int score, int passes) { return perPass(score, passes) * CLOCK_PASSES_PER_MINUTE; }
