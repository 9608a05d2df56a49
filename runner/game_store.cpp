/*
 * Gives the runner's code one access point to the engine's store.
 */
#include "runner/game_store.h"

#include "platform/engine/engine.h"

namespace vornik::runner {

storage::KeyValueStore& GameStore(engine::Engine& engine) {
    return engine.Service<storage::KeyValueStore>();
}

}  // namespace vornik::runner
