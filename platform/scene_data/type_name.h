#pragma once

// Scene data names types as the engine does (platform/engine/short_type_name.h), so a registered
// name is what the engine logs.

#include "platform/engine/short_type_name.h"

namespace vornik::scene_data {

using engine::ShortTypeName;

}  // namespace vornik::scene_data
