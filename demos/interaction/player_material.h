#pragma once

// The material a control plays, for what shows it (the monitor's "what asked for it", the page's
// labels): the one its player holds at its index. Null without a player, or for an index the
// player has no material at.

#include <cstdint>

#include "platform/haptic_renderer/text_asset.h"
#include "playback/a_mobile_haptics_reader.h"

namespace vornik::demos {

inline haptic_renderer::TextAssetRef PlayerMaterial(const playback::AMobileHapticsReader* player,
                                                    std::int32_t index) {
    if (player == nullptr) {
        return nullptr;
    }
    playback::AMobileHapticsReader::MaterialInfos infos;
    if (!player->GetMaterialInfos(index, infos)) {
        return nullptr;
    }
    return infos.material;
}

}  // namespace vornik::demos
