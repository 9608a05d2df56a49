#pragma once

// The find-the-object page's zone: a texture area whose sampling step measures how far the
// finger is from the hidden object instead of how far it has travelled across the zone, so
// approaching and leaving the object sweep the texture in opposite directions. After each find
// (when the object's animation has ended) it puts the object somewhere else inside the zone.
//
// One sampling step, while the zone is held (the routine of TextureArea):
//
//     d        = distance from the first current touch (screen pixels) to the object's pivot on
//                screen (its world position: screen pixels on a screen-space canvas)
//     side     = the zone rect's smaller side, in its own units
//     position = clamp(d / side, 0, 1), handed to the texture player at every step
//
// There is no inside test and no minimum travel: the player decides from the change of position
// whether anything new is felt. Re-placing draws x, then y, uniformly in
// [O/2 − Z/2, Z/2 − O/2] per axis (O the object's size, Z the zone's) and sets the object's
// anchored position, which keeps it wholly inside the zone when its anchors are at the zone's
// centre and its pivot at its own. The first place is the scene's.
//
// No object: sliding plays nothing and nothing is re-placed. The zone listens to the object only
// while enabled, so a find that ends while the zone is disabled leaves the object where it is.

#include <glm/vec2.hpp>

#include "demos/interaction/object_to_find.h"
#include "demos/interaction/texture_area.h"
#include "platform/engine/ref.h"

namespace vornik::demos {

class ObjectZone : public TextureArea {
  public:
    ObjectZone() = default;
    // A copy keeps the settings, starts idle and listens to nothing until it is enabled.
    ObjectZone(const ObjectZone& other) : TextureArea(other), objectToFind(other.objectToFind) {}

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ObjectZone>(*this);
    }
    void RemapReferences(const engine::CloneMap& map) override;

    ObjectToFind* GetObjectToFind() const { return objectToFind.Get(); }
    // Moves the zone's listener to the new object when the zone is enabled.
    void SetObjectToFind(ObjectToFind* object);

    // What a sampling step hands to the player: the finger's distance to the object's pivot (both
    // screen pixels) over the zone's smaller side, clamped to 0..1.
    static float FindPosition01(glm::vec2 finger, glm::vec2 objectPivot, glm::vec2 zoneSize);

    std::string TypeName() const override { return "ObjectZone"; }

    template <class D>
    static void Describe(D& d) {
        TextureArea::Describe(d);
        d.Field("objectToFind", &ObjectZone::objectToFind);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ComputeHaptics() override;

  private:
    // Runs when the object's find animation has ended.
    void InitializeObject();
    // (Re)subscribes to the current object; at most one subscription at a time.
    void Listen();
    void StopListening();

    engine::Ref<ObjectToFind> objectToFind;
    engine::Ref<ObjectToFind> _listenedObject;  // whose OnAnimationPlayed we are subscribed to
    bool _enabledNow = false;                   // between OnEnable and OnDisable
};

}  // namespace vornik::demos
