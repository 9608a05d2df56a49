#pragma once

// The runner's one persistent value, the collected crystal count, lives in the engine's
// key-value store (an engine service: the file in the user's data directory).

#include <string_view>

#include "platform/storage/key_value_store.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::runner {

inline constexpr std::string_view VALUE_CrystalsKey = "crystals";

// The engine's key-value store, opened on first use.
storage::KeyValueStore& GameStore(engine::Engine& engine);

}  // namespace vornik::runner
