#include "rules/AdditiveRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The first numbers of the best-known seed, pinned so that the generator is
// held to them on any C library.
TEST(AdditiveRandomTest, SeedOneGivesTheKnownSequence) {
    const std::vector<int> known{1804289383, 846930886, 1681692777, 1714636915, 1957747793,
                                 424238335,  719885386, 1649760492, 596516649,  1189641421};
    AdditiveRandom random(1);
    std::vector<int> drawn;
    for (std::size_t i = 0; i < known.size(); ++i) {
        drawn.push_back(random.next());
    }
    EXPECT_EQ(drawn, known);
}

TEST(AdditiveRandomTest, SeedZeroPlaysAsSeedOne) {
    AdditiveRandom zero(0);
    AdditiveRandom one(1);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(zero.next(), one.next()) << "value " << i;
    }
}

// The game's seeds have always gone to the C library's srand; a replay or a
// seed from the log plays the same only if the generator matches it for
// every seed, the ones that start the seeding negative included.
TEST(AdditiveRandomTest, MatchesTheCLibraryForManySeeds) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the sequence to match is the GNU C library's";
#endif
    std::vector<std::uint32_t> seeds{0u, 1u, 2u, 127773u, 2147483646u, 2147483647u, 2147483648u, 4294967295u};
    std::mt19937 pick(20261217);
    while (seeds.size() < 3000) {
        seeds.push_back(static_cast<std::uint32_t>(pick()));
    }
    for (const std::uint32_t seed : seeds) {
        std::srand(seed);
        AdditiveRandom random(seed);
        for (int i = 0; i < 400; ++i) {
            const int expected = std::rand();
            const int drawn = random.next();
            if (drawn != expected) {
                ADD_FAILURE() << "seed " << seed << ", value " << i << ": " << drawn << " instead of "
                              << expected;
                break;
            }
        }
    }
}

} // namespace
