/*
 * Hands a fixed table of sprites, sounds and music to the engine's resource manager, under the
 * labels by which they are looked up later. loadAssets walks the table once from top to bottom and
 * picks the loader by each entry's kind. The results of the loads are not looked at here, so a
 * failed one does not stop the walk.
 */
#include "program/Assets.h"

#include <lumivex/resources/ResourceManager.h>

#include <array>

namespace {

enum class AssetKind { SPRITE, SOUND, MUSIC };

// The label is the lookup key, as in getSprite("tile") at start, so renaming one means renaming it
// wherever it is asked for.
struct Asset {
    AssetKind kind;
    const char* label;
    const char* fileName;
};

// Load order fixes each asset's slot in its table and the order of its lines
// in the log.
constexpr std::array<Asset, 19> CATALOGUE{{
    {AssetKind::SPRITE, "tile", "sprites/tile-spr.txt"},
    {AssetKind::SPRITE, "grid", "sprites/grid-spr.txt"},
    {AssetKind::SPRITE, "title-lx", "sprites/title-lx-spr.txt"},
    {AssetKind::SPRITE, "title-tumbra", "sprites/title-tumbra-spr.txt"},
    {AssetKind::SPRITE, "title-tumbra-flash", "sprites/title-tumbra-flash-spr.txt"},
    {AssetKind::SPRITE, "title-lx-flash", "sprites/title-lx-flash-spr.txt"},
    {AssetKind::SOUND, "line_clear_1", "sounds/tumbra_wobble-1.wav"},
    {AssetKind::SOUND, "line_clear_2", "sounds/tumbra_wobble-2.wav"},
    {AssetKind::SOUND, "line_clear_4", "sounds/tumbra_wobble-4.wav"},
    {AssetKind::SOUND, "place_1", "sounds/tumbra_place-1.wav"},
    {AssetKind::SOUND, "place_2", "sounds/tumbra_place-2.wav"},
    {AssetKind::SOUND, "place_3", "sounds/tumbra_place-3.wav"},
    {AssetKind::SOUND, "nudge_1", "sounds/tumbra_nudge-1.wav"},
    {AssetKind::SOUND, "nudge_2", "sounds/tumbra_nudge-2.wav"},
    {AssetKind::SOUND, "rotate_1", "sounds/tumbra_rotate-1.wav"},
    {AssetKind::SOUND, "rotate_2", "sounds/tumbra_rotate-2.wav"},
    {AssetKind::MUSIC, "tumbra_music_main", "sounds/tumbra_music_2.wav"},
    {AssetKind::MUSIC, "tumbra_music_title", "sounds/tumbra_music_title.wav"},
    {AssetKind::MUSIC, "tumbra_music_gameover", "sounds/tumbra_music_gameover.wav"},
}};

} // namespace

void loadAssets(AssetsFor purpose) {
    lx::ResourceManager& resources = lx::ResourceManager::getInstance();
    // A failed load has logged its own lines; the game goes on without it.
    for (const Asset& asset : CATALOGUE) {
        // Skips the entry and not the rest of the walk, so sprites need not stand first in the
        // table. As it stands, a check loads 6 of the 19 entries.
        if (purpose == AssetsFor::CHECKING && asset.kind != AssetKind::SPRITE) {
            continue;
        }
        // There is no default case, so a compiler can warn when a new kind has no loader here.
        switch (asset.kind) {
            case AssetKind::SPRITE: resources.loadSprite(asset.fileName, asset.label); break;
            case AssetKind::SOUND: resources.loadSound(asset.fileName, asset.label); break;
            case AssetKind::MUSIC: resources.loadMusic(asset.fileName, asset.label); break;
        }
    }
}
