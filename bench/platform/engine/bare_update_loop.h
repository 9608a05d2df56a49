#pragma once

// The reference the engine's Update dispatch is measured against: Update called through the
// vtable on each component in turn, and nothing else. Defined in its own file, so the compiler
// cannot see which Update runs and each call stays an indirect one. The disassembly shows it
// (one `call *` per component in the loop, no compare against a known vtable):
//     cd build/release/bench/platform/engine/CMakeFiles/platform_engine_bench.dir
//     objdump -d -C bare_update_loop.cpp.o

#include <vector>

#include "platform/engine/component.h"

namespace vornik::engine::bench {

[[gnu::noinline]] void UpdateEach(const std::vector<Component*>& components);

}  // namespace vornik::engine::bench
