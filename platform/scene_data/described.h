#pragma once

// Gives a described component type its Clone and RemapReferences from its descriptor:
//
//     class Spinner : public scene_data::Described<Spinner> { ... };
//     class MobileHapticsVibration
//         : public scene_data::Described<MobileHapticsVibration, AMobileHapticsReader> { ... };
//
// Copies (Engine::Instantiate of a live object, instantiating a template) are made the way a
// scene file makes them: a freshly constructed component with the original's enabled flag and
// described fields, so state a component builds at creation (a player's loaded materials) is
// built again by the copy's own Awake instead of being copied and then built twice. References in
// described fields into the copied tree then point at the copies; those outside are kept.
//
// A type that cannot derive from Described overrides the two itself:
//     std::unique_ptr<Component> Clone() const override { return CloneDescribed(*this); }
//     void RemapReferences(const CloneMap& map) override { RemapDescribed(*this, map); }

#include <memory>

#include "platform/engine/clone_map.h"
#include "platform/engine/component.h"
#include "platform/scene_data/describer.h"

namespace vornik::scene_data {

template <class T>
std::unique_ptr<engine::Component> CloneDescribed(const T& original) {
    return DescriptorOf<T>().Clone(original);
}

template <class T>
void RemapDescribed(T& copy, const engine::CloneMap& map) {
    DescriptorOf<T>().Remap(copy, map);
}

template <class Derived, class Base = engine::Component>
class Described : public Base {
  public:
    using Base::Base;

    std::unique_ptr<engine::Component> Clone() const override {
        return CloneDescribed(static_cast<const Derived&>(*this));
    }
    void RemapReferences(const engine::CloneMap& map) override {
        Base::RemapReferences(map);
        RemapDescribed(static_cast<Derived&>(*this), map);
    }
};

}  // namespace vornik::scene_data
