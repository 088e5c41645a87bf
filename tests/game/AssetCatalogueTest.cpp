#include "program/Assets.h"

#include "support/EngineTest.h"

#include <lumivex/resources/ResourceManager.h>
#include <lumivex/resources/Sprite.h>

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

namespace lx::test {
namespace {

using ::testing::ElementsAreArray;

constexpr int WINDOW_COLUMNS = 84;
// The menu's text rows; the banners must stay above the first of them.
constexpr int FIRST_MENU_TEXT_ROW = 24;
// Passes of the game loop per second.
constexpr int PASSES_PER_SECOND = 30;

struct CatalogueSprite {
    const char* label;
    const char* fileName;
};

constexpr CatalogueSprite SPRITES[] = {
    {"tile", "sprites/tile-spr.txt"},
    {"grid", "sprites/grid-spr.txt"},
    {"title-lx", "sprites/title-lx-spr.txt"},
    {"title-tumbra", "sprites/title-tumbra-spr.txt"},
    {"title-tumbra-flash", "sprites/title-tumbra-flash-spr.txt"},
    {"title-lx-flash", "sprites/title-lx-flash-spr.txt"},
};

// The rows and columns of the window that a sprite covers when drawn at a
// position, over all of its frames.
struct Extent {
    int top = 1 << 30;
    int bottom = -(1 << 30);
    int left = 1 << 30;
    int right = -(1 << 30);
};

constexpr CatalogueSprite SOUNDS[] = {
    {"line_clear_1", "sounds/tumbra_wobble-1.wav"}, {"line_clear_2", "sounds/tumbra_wobble-2.wav"},
    {"line_clear_4", "sounds/tumbra_wobble-4.wav"}, {"place_1", "sounds/tumbra_place-1.wav"},
    {"place_2", "sounds/tumbra_place-2.wav"},       {"place_3", "sounds/tumbra_place-3.wav"},
    {"nudge_1", "sounds/tumbra_nudge-1.wav"},       {"nudge_2", "sounds/tumbra_nudge-2.wav"},
    {"rotate_1", "sounds/tumbra_rotate-1.wav"},     {"rotate_2", "sounds/tumbra_rotate-2.wav"},
};

constexpr const char* MUSIC_LABELS[] = {"tumbra_music_main", "tumbra_music_title", "tumbra_music_gameover"};

// The game's sprites, sounds and music, as the build made them in the
// run-time folder, loaded through the real catalogue.
class AssetCatalogueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* folder : {"sprites", "sounds"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(LX_RUNTIME_DIR) / folder,
                                                      workDir / folder);
        }
        startLog();
        ResourceManager::getInstance().startUp();
        loadAssets();
    }

    static const Sprite& sprite(const std::string& label) {
        const Sprite* found = ResourceManager::getInstance().getSprite(label);
        if (found == nullptr) {
            ADD_FAILURE() << "sprite '" << label << "' not loaded";
            static const Sprite none(0);
            return none;
        }
        return *found;
    }

    Extent drawnExtent(const Sprite& drawn, Vector position) {
        Extent extent;
        for (int frame = 0; frame < drawn.getFrameCount(); ++frame) {
            recorder.clear();
            drawn.draw(frame, position);
            for (const DrawnCell& cell : recorder.currentFrame()) {
                const int column = static_cast<int>(std::floor(cell.position.x));
                const int row = static_cast<int>(std::floor(cell.position.y));
                extent.top = std::min(extent.top, row);
                extent.bottom = std::max(extent.bottom, row);
                extent.left = std::min(extent.left, column);
                extent.right = std::max(extent.right, column);
            }
        }
        return extent;
    }

    // The banner lies inside the window above the menu's text.
    void expectClearOfTheMenuText(const std::string& label, Vector position) {
        SCOPED_TRACE(label);
        const Extent extent = drawnExtent(sprite(label), position);
        EXPECT_GE(extent.top, 0);
        EXPECT_LT(extent.bottom, FIRST_MENU_TEXT_ROW);
        EXPECT_GE(extent.left, 0);
        EXPECT_LT(extent.right, WINDOW_COLUMNS);
    }
};

TEST_F(AssetCatalogueTest, EverySpriteLoadsInCatalogueOrderWithItsSummaryLineOnly) {
    ASSERT_EQ(ResourceManager::getInstance().getSpriteCount(), 6);
    std::vector<std::string> expected;
    for (const CatalogueSprite& entry : SPRITES) {
        const Sprite& loaded = sprite(entry.label);
        std::ifstream file(workDir / entry.fileName);
        std::string firstLine;
        std::getline(file, firstLine);
        const std::string numbers =
            std::to_string(loaded.getFrameCount()) + " frames of width " + std::to_string(loaded.getWidth()) +
            " height " + std::to_string(loaded.getHeight()) + ", slowdown " +
            std::to_string(loaded.getSlowdown()) + ", color " + std::to_string(loaded.getColor());
        if (firstLine == "<HEADER>") {
            expected.push_back("ResourceManager::loadSpriteRobust(): Sprite file '" +
                               std::string(entry.fileName) + "' has " + numbers + ", transparency " +
                               std::to_string(static_cast<unsigned char>(loaded.getTransparency())) + ".");
        } else {
            expected.push_back("ResourceManager::loadSprite(): Sprite file '" + std::string(entry.fileName) +
                               "' has " + numbers + ".");
        }
    }
    // Every line the sprite loader and its helpers wrote at the default level.
    std::vector<std::string> loaderLines;
    for (const std::string& line : logLines()) {
        const std::string message = messageOf(line);
        const bool fromLoader = message.rfind("ResourceManager::loadSprite", 0) == 0 ||
                                message.rfind("ResourceManager::readData", 0) == 0 ||
                                message.rfind("ResourceManager::getLine", 0) == 0 ||
                                message.rfind("ResourceManager::matchFrame", 0) == 0;
        if (fromLoader) {
            loaderLines.push_back(message);
        }
    }
    EXPECT_THAT(loaderLines, ElementsAreArray(expected));
}

TEST_F(AssetCatalogueTest, SoundsLoadAsSoundsAndMusicAsMusicUnderTheirLabels) {
    ResourceManager& resources = ResourceManager::getInstance();
    EXPECT_EQ(resources.getSoundCount(), static_cast<int>(std::size(SOUNDS)));
    EXPECT_EQ(resources.getMusicCount(), 3);
    std::vector<std::string> expected;
    for (const CatalogueSprite& entry : SOUNDS) {
        SCOPED_TRACE(entry.label);
        EXPECT_NE(resources.getSound(entry.label), nullptr);
        EXPECT_EQ(resources.getMusic(entry.label), nullptr);
        expected.push_back("ResourceManager::loadSound(): Loaded sound '" + std::string(entry.label) +
                           "' from file '" + entry.fileName + "'.");
    }
    for (const char* label : MUSIC_LABELS) {
        SCOPED_TRACE(label);
        EXPECT_NE(resources.getMusic(label), nullptr);
        EXPECT_EQ(resources.getSound(label), nullptr);
    }
    // Each sound from its own file, in catalogue order.
    std::vector<std::string> loaded;
    for (const std::string& line : logLines()) {
        if (messageOf(line).rfind("ResourceManager::loadSound(): Loaded", 0) == 0) {
            loaded.push_back(messageOf(line));
        }
    }
    EXPECT_THAT(loaded, ElementsAreArray(expected));
    EXPECT_FALSE(logContains("Unable to load")) << "an audio file failed to load";
}

TEST_F(AssetCatalogueTest, TileIsOnePlayfieldCell) {
    const Sprite& tile = sprite("tile");
    EXPECT_EQ(tile.getFrameCount(), 1);
    EXPECT_EQ(tile.getWidth(), 2);
    EXPECT_EQ(tile.getHeight(), 1);
}

TEST_F(AssetCatalogueTest, GridPlacesTheWellOriginAtColumn32Row3) {
    const Sprite& grid = sprite("grid");
    EXPECT_EQ(grid.getWidth(), 20);
    EXPECT_EQ(grid.getHeight(), 26);
    const Vector centre(42, 16);
    EXPECT_FLOAT_EQ(centre.x - static_cast<float>(grid.getWidth()) * 0.5f, 32.0f);
    EXPECT_FLOAT_EQ(centre.y - static_cast<float>(grid.getHeight()) * 0.5f, 3.0f);
    const Extent extent = drawnExtent(grid, centre);
    EXPECT_GE(extent.left, 32);
    EXPECT_LE(extent.right, 51);
    EXPECT_GE(extent.top, 3);
    EXPECT_LE(extent.bottom, 28);
}

TEST_F(AssetCatalogueTest, BannersFitTheWindowAboveTheMenuTextAndApart) {
    const Vector tumbraAt(42, 8);
    const Vector lxAt(42, 16);
    expectClearOfTheMenuText("title-tumbra", tumbraAt);
    expectClearOfTheMenuText("title-tumbra-flash", tumbraAt);
    expectClearOfTheMenuText("title-lx", lxAt);
    expectClearOfTheMenuText("title-lx-flash", lxAt);

    // The upper banner ends above the lower one, whichever versions show.
    const int tumbraBottom = std::max(drawnExtent(sprite("title-tumbra"), tumbraAt).bottom,
                                      drawnExtent(sprite("title-tumbra-flash"), tumbraAt).bottom);
    const int lxTop =
        std::min(drawnExtent(sprite("title-lx"), lxAt).top, drawnExtent(sprite("title-lx-flash"), lxAt).top);
    EXPECT_LT(tumbraBottom, lxTop);
}

TEST_F(AssetCatalogueTest, BannersPlayTwoToFourSecondsThenFlashInTheSameBox) {
    const std::pair<const char*, const char*> banners[] = {{"title-tumbra", "title-tumbra-flash"},
                                                           {"title-lx", "title-lx-flash"}};
    for (const auto& [first, flash] : banners) {
        SCOPED_TRACE(first);
        const Sprite& intro = sprite(first);
        const int passes = intro.getFrameCount() * intro.getSlowdown();
        EXPECT_GE(passes, 2 * PASSES_PER_SECOND);
        EXPECT_LE(passes, 4 * PASSES_PER_SECOND);

        // The flash version takes over in place and keeps moving.
        const Sprite& looping = sprite(flash);
        EXPECT_EQ(looping.getWidth(), intro.getWidth());
        EXPECT_EQ(looping.getHeight(), intro.getHeight());
        EXPECT_GE(looping.getFrameCount(), 2);
        EXPECT_GE(looping.getSlowdown(), 1);
    }
}

} // namespace
} // namespace lx::test
