/*
 * Forwards a component's requests to the object it sits on and to that object's engine. The object
 * pointer is null until the component is attached: SetEnabled, the state queries and Context allow
 * for that, while the transform, engine and routine calls need an attached component.
 */
#include "platform/engine/component.h"

#include <cstdlib>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/short_type_name.h"

namespace vornik::engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _object->transform();
}

Engine& Component::engine() const {
    return _object->engine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before Refresh, so that the engine finds the new value; an unattached component only
    // keeps the flag.
    _enabled = enabled;
    if (_object != nullptr) {
        ++_object->engine()._structureVersion;
        _object->engine().Refresh(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _object != nullptr && _object->activeInHierarchy();
}

bool Component::IsDestroying() const {
    return _destroying || (_object != nullptr && _object->IsDestroying());
}

std::string Component::TypeName() const {
    // Component is polymorphic, so typeid gives the derived type, not Component.
    return ShortTypeName(typeid(*this));
}

std::string Component::Context() const {
    const std::string type = TypeName();
    if (_object == nullptr) {
        return type;
    }
    return _object->name + " (" + type + ")";
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine& engine = _object->engine();
    // Asks whether the object is active, not whether the component is enabled, so a disabled
    // component can still start routines.
    if (!_object->activeInHierarchy() || IsDestroying()) {
        engine._logger.Write(log::Level::Warning,
                             "routine not started: the object is inactive or destroyed", Context());
        return {};
    }
    return engine._routines.Start(std::move(routine), this, engine.FrameTime(),
                                  engine._time.frameCount());
}

void Component::StopRoutine(RoutineHandle handle) {
    _object->engine()._routines.Stop(handle);
}

void Component::StopAllRoutines() {
    _object->engine()._routines.StopAll(this);
}

}  // namespace vornik::engine
