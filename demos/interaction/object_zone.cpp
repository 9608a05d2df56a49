/*
 * Turns the distance between the finger and a hidden object into a position in a haptic texture,
 * and moves the object to a random place once its found animation ends. The link to the object is
 * an event subscription held only while the zone is enabled. _listenedObject remembers where that
 * subscription was made, apart from objectToFind, which can be replaced at any time.
 */
#include "demos/interaction/object_zone.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"

namespace vornik::demos {

void ObjectZone::RemapReferences(const engine::CloneMap& map) {
    TextureArea::RemapReferences(map);
    map.Remap(objectToFind);
}

void ObjectZone::Awake() {
    TextureArea::Awake();
    _rectTransform = GetComponent<ui::RectTransform>();
}

void ObjectZone::OnEnable() {
    Selectable::OnEnable();
    _enabledNow = true;
    Listen();
}

void ObjectZone::OnDisable() {
    TextureArea::OnDisable();
    _enabledNow = false;
    StopListening();
}

void ObjectZone::SetObjectToFind(ObjectToFind* object) {
    objectToFind = object;
    // While disabled, only the reference changes; OnEnable subscribes to whichever object is set
    // by then.
    if (_enabledNow) {
        Listen();
    }
}

void ObjectZone::Listen() {
    // Dropping the old subscription first lets this be called repeatedly: a replaced object no
    // longer moves the new one, and the same object is not subscribed twice.
    StopListening();
    if (ObjectToFind* object = objectToFind.Get()) {
        object->OnAnimationPlayed().Subscribe(this, &ObjectZone::InitializeObject);
        _listenedObject = object;
    }
}

void ObjectZone::StopListening() {
    // The object subscribed to is used here, not objectToFind, because SetObjectToFind has already
    // overwritten that one when it calls Listen.
    if (ObjectToFind* object = _listenedObject.Get()) {
        object->OnAnimationPlayed().Unsubscribe(this, &ObjectZone::InitializeObject);
    }
    _listenedObject.Reset();
}

void ObjectZone::ComputeHaptics() {
    ObjectToFind* object = objectToFind.Get();
    playback::MobileHapticsTexture* player = mobileHapticsTexture.Get();
    const ui::RectTransform* zone = _rectTransform.Get();
    const std::optional<glm::vec2> finger = FingerScreenPosition();
    // Without a finger on the zone, or with a piece absent, no new position is sent to the player.
    if (object == nullptr || player == nullptr || zone == nullptr || !finger) {
        return;
    }
    // The layout is written into the Transform lazily; bring it up to date before reading it.
    if (const ui::RectTransform* objectRect = object->RectTransform()) {
        objectRect->Sync();
    }
    // The pivot is compared directly with the finger's screen position, so both must share one
    // coordinate space.
    const glm::vec3 world = object->transform().position();
    player->PlayTexture01(
        materialIndex, FindPosition01(*finger, glm::vec2(world.x, world.y), zone->rect().size()));
}

float ObjectZone::FindPosition01(glm::vec2 finger, glm::vec2 objectPivot, glm::vec2 zoneSize) {
    // The shorter side sets the scale. In a 400 by 300 zone, a finger 75 away from the pivot gives
    // 0.25, and anything from 300 upwards gives 1.
    const float side = zoneSize.x > zoneSize.y ? zoneSize.y : zoneSize.x;
    return std::clamp(glm::distance(finger, objectPivot) / side, 0.0f, 1.0f);
}

void ObjectZone::InitializeObject() {
    ObjectToFind* object = objectToFind.Get();
    const ui::RectTransform* zone = _rectTransform.Get();
    ui::RectTransform* objectRect = object != nullptr ? object->RectTransform() : nullptr;
    if (objectRect == nullptr || zone == nullptr) {
        return;
    }
    const glm::vec2 zoneSize = zone->rect().size();
    const glm::vec2 objectSize = objectRect->rect().size();
    engine::Random& random = engine().random();
    // Half the object's size is held back at both ends so that it stays inside, taking the
    // anchored position as an offset between centres: a zone 400 wide and an object 100 wide give
    // -150 to 150.
    const float x =
        random.Range(objectSize.x / 2 - zoneSize.x / 2, zoneSize.x / 2 - objectSize.x / 2);
    const float y =
        random.Range(objectSize.y / 2 - zoneSize.y / 2, zoneSize.y / 2 - objectSize.y / 2);
    objectRect->SetAnchoredPosition({x, y});
}

}  // namespace vornik::demos
