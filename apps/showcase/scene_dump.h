#pragma once

// The objects of an engine's scenes as they stand, one JSON object per line, in hierarchy order
// (the active scene's roots, then the objects kept across loads):
//
//     {"path":"CarWorld/Car/RearWheel","tag":"Untagged","activeSelf":true,
//      "activeInHierarchy":true,"position":[x,y,z],"rotation":[x,y,z,w]}
//
// path is the names from the root, joined by '/'; position and rotation are the world pose
// (rotation a quaternion). Tests and users read where things ended up after a headless run.

#include <ostream>

namespace vornik::engine {
class Engine;
}

namespace vornik::showcase {

void WriteSceneDump(std::ostream& out, engine::Engine& engine);

}  // namespace vornik::showcase
