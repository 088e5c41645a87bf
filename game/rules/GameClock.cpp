#include "rules/GameClock.h"

#include <cstdio>

namespace {

double perPass(int amount, int passes) { return passes > 0 ? static_cast<double>(amount) / passes : 0.0; }

} // namespace

std::string clockText(int passes) {
    const long long hundredths =
        passes > 0 ? static_cast<long long>(passes) * 100 / CLOCK_PASSES_PER_SECOND : 0;
    const long long minutes = hundredths / 6000;
    const long long seconds = hundredths / 100 % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", minutes, seconds, hundredths % 100);
    return text;
}

double piecesPerSecond(int pieces, int passes) { return perPass(pieces, passes) * CLOCK_PASSES_PER_SECOND; }

double rowsPerMinute(int rows, int passes) { return perPass(rows, passes) * CLOCK_PASSES_PER_MINUTE; }

double scorePerMinute(int score, int passes) { return perPass(score, passes) * CLOCK_PASSES_PER_MINUTE; }
