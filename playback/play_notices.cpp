/*
 * Passes word of a play to the notice service if there is one, and gives play kinds printable
 * names.
 */
#include "playback/play_notices.h"

#include "platform/engine/engine.h"

namespace vornik::playback {

const char* PlayKindName(PlayKind kind) {
    switch (kind) {
        case PlayKind::Vibration:
            return "vibration";
        case PlayKind::TextureStretch:
            return "texture";
        case PlayKind::Stiffness:
            return "stiffness";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "vibration";
}

void NotifyPlayed(const AMobileHapticsReader& player, std::int32_t index,
                  const AMobileHapticsReader::MaterialInfos& material, PlayKind kind) {
    if (PlayNotices* notices = player.engine().FindService<PlayNotices>()) {
        notices->Played.Raise(PlayNotice{player, index, material, kind});
    }
}

}  // namespace vornik::playback
