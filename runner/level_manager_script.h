#pragma once

// Level progression by scene: each level is a scene of the build list. The next level is the
// next build index; after the last scene the game wraps to scene 0 and clears the crystal
// count. A reload loads the scene in use again and leaves the crystals alone.
//
//     scenes 0..4, in use | LoadNextLevel              | ReloadLevel
//     --------------------+----------------------------+-------------
//     3                   | loads 4                    | loads 3
//     4 (the last)        | "crystals" := 0, loads 0   | loads 4
//
// The status (GameManagerScript) is not touched: a load after a win starts with it still win.

#include <cstdint>
#include <string>

#include "platform/scene_data/described.h"

namespace vornik::runner {

class LevelManagerScript : public scene_data::Described<LevelManagerScript> {
  public:
    // Build index of the level scene in use: read at creation, changed by LoadNextLevel.
    std::int32_t current_index = 0;

    void LoadNextLevel();
    void ReloadLevel();
    // Back to the first scene of the build (the showcase), the crystals kept; current_index is
    // left alone, as the scene it names is unloaded with this component.
    void LoadFirstScene();

    template <class D>
    static void Describe(D& d) {
        d.Operation("LoadNextLevel", &LevelManagerScript::LoadNextLevel)
            .Operation("ReloadLevel", &LevelManagerScript::ReloadLevel)
            .Operation("LoadFirstScene", &LevelManagerScript::LoadFirstScene);
    }

    std::string TypeName() const override { return "LevelManagerScript"; }

  protected:
    void Awake() override;
};

}  // namespace vornik::runner
