#pragma once

// One problem found while loading a scene or template file. Loading goes on past it: what is
// broken is skipped (an unknown component type, a field of the wrong kind, a dangling reference
// leaves the field at its construction default) and everything else is built.

#include <string>

namespace vornik::scene_data {

struct LoadError {
    std::string file;     // relative to the assets folder when inside it
    std::string object;   // the object's id (or name when it has none); empty at file level
    std::string field;    // "Type.field[2].name", "transform.position"; empty when not a field
    std::string message;  // what was wrong

    // "scenes/a.json: object \"door\": field Door.speed: wrong kind: expected a number, ..."
    std::string Text() const;
};

}  // namespace vornik::scene_data
