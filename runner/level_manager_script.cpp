/*
 * Keeps the build index of the level scene in use and turns requests for the next, the same or the
 * first level into engine scene loads.
 */
#include "runner/level_manager_script.h"

#include "platform/engine/engine.h"
#include "runner/game_store.h"

namespace vornik::runner {

void LevelManagerScript::Awake() {
    current_index = engine().ActiveSceneIndex();
}

void LevelManagerScript::LoadNextLevel() {
    const int count = engine().SceneCount();
    std::int32_t target = 0;
    if (current_index < count - 1) {
        target = current_index + 1;
    } else {
        // Also reached with a single scene in the build: 0 < 0 fails, so scene 0 loads again.
        GameStore(engine()).SetInt(VALUE_CrystalsKey, 0);
    }
    current_index = target;
    engine().LoadScene(target);
}

void LevelManagerScript::LoadFirstScene() {
    engine().LoadScene(0);
}

void LevelManagerScript::ReloadLevel() {
    engine().LoadScene(current_index);
}

}  // namespace vornik::runner
