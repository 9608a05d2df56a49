/*
 * Adds the tile-matching component types to the registry the caller supplies, one Add call per
 * type and with no state of its own. A component type added to this page needs a line here for
 * this function to register it.
 */
#include "demos/tile_matching/tile_matching_components.h"

#include "demos/tile_matching/extended_mobile_haptics_handler.h"
#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "demos/tile_matching/tile_matching_event_log.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "demos/tile_matching/tile_matching_haptics.h"
#include "platform/scene_data/component_registry.h"

namespace vornik::tile_matching {

void RegisterTileMatchingComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<Piece>();
    registry.Add<RadioButtonsHandler>();
    registry.Add<TileMatchingHandler>();
    registry.Add<TileMatchingHaptics>();
    registry.Add<ExtendedMobileHapticsHandler>();
    registry.Add<TileMatchingEventLog>();
}

}  // namespace vornik::tile_matching
