#pragma once

// What each player plays, as trace lines, so a tour's report can name the material and the player
// behind every vibration the phone received:
//
//     {"t":...,"frame":...,"event":"play","kind":"vibration","player":"VibrationsPage/Player",
//      "index":2,"material":"heartbeat","file":"haptics/heartbeat.json"}
//
// kind is "vibration", "texture" (a stretch ahead of the finger) or "stiffness" (a burst at a
// stiffness level); player is the player's object path from its root; file is the asset's path
// under the assets folder when it was read from there, else as it was read. A play line comes
// right before the phone's calls for it.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/host/trace.h"

namespace vornik::playback {
struct PlayNotice;
}

namespace vornik::engine {
class SceneObject;
}

namespace vornik::showcase {

// "Root/VibrationsPage/Player": an object's path from its root.
std::string ObjectPath(const engine::SceneObject& object);
// The asset's path as the scene names it (under the assets folder), or as it was read.
std::string AssetPath(const std::string& read);

class PlayTrace {
  public:
    PlayTrace(engine::Engine& engine, host::Trace& trace);
    ~PlayTrace();
    PlayTrace(const PlayTrace&) = delete;
    PlayTrace& operator=(const PlayTrace&) = delete;

  private:
    void Write(const playback::PlayNotice& notice);

    engine::Engine& _engine;
    host::Trace& _trace;
    engine::Subscription _subscription;
};

}  // namespace vornik::showcase
