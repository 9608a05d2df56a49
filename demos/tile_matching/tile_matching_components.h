#pragma once

// Makes the tile-matching page's components known to scene files of an engine:
//
//     RegisterTileMatchingComponents(scene_data::Registry(engine));
//
// Piece, RadioButtonsHandler, TileMatchingHandler, TileMatchingHaptics,
// ExtendedMobileHapticsHandler and TileMatchingEventLog, under those names.

namespace vornik::scene_data {
class ComponentRegistry;
}

namespace vornik::tile_matching {

void RegisterTileMatchingComponents(scene_data::ComponentRegistry& registry);

}  // namespace vornik::tile_matching
