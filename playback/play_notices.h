#pragma once

// Who wants to know what the players play: a trace, the desktop preview's monitor, a tour's
// report naming which material each vibration was. An engine service that the watcher makes; the
// players find it and tell it right before they hand a waveform to the bridge. With no watcher the
// players find nothing and tell no one, at the cost of one look-up.

#include <cstdint>

#include "platform/engine/event.h"
#include "playback/a_mobile_haptics_reader.h"

namespace vornik::playback {

enum class PlayKind {
    Vibration,       // a whole material, by a vibration player
    TextureStretch,  // the stretch of a texture ahead of the finger
    Stiffness,       // a short burst at a stiffness level felt through the vibrator
};

struct PlayNotice {
    const AMobileHapticsReader& player;
    std::int32_t index;  // the material index the player was asked for
    const AMobileHapticsReader::MaterialInfos& material;
    PlayKind kind;
};

class PlayNotices {
  public:
    // Raised on the main thread, inside the player's call; the notice lives only for the call.
    engine::Event<const PlayNotice&> Played;
};

const char* PlayKindName(PlayKind kind);  // "vibration", "texture", "stiffness"

// Tells the engine's PlayNotices, if someone made it.
void NotifyPlayed(const AMobileHapticsReader& player, std::int32_t index,
                  const AMobileHapticsReader::MaterialInfos& material, PlayKind kind);

}  // namespace vornik::playback
