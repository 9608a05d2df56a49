#pragma once

// A real Bullet world in a fresh engine, and objects with colliders and bodies made in one line.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"

namespace vornik::physics3d::testing {

// Writes every trigger callback it gets as "enter <other object>" / "exit <other object>".
class ContactLog : public engine::Component {
  public:
    // Has to be set before a contact is delivered, as the callbacks use it without a null check.
    std::vector<std::string>* lines = nullptr;
    std::string prefix;
    // An enter line ends with the other object's tag and an exit line does not, as in "Hitbox:
    // enter Gate Yellow" and "Hitbox: exit Gate"; tests compare these strings exactly.
    void OnTriggerEnter(Collider& other) override {
        lines->push_back(prefix + "enter " + other.object().name + " " + other.tag());
    }
    void OnTriggerExit(Collider& other) override {
        lines->push_back(prefix + "exit " + other.object().name);
    }
};

class PhysicsFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    engine::SceneObject& Make(const std::string& name, glm::vec3 at,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = engine.CreateObject(name, parent);
        object.transform().localPosition = at;
        return object;
    }
    // Calls from the object's components are logged as "<name>: enter ...".
    ContactLog& Log(engine::SceneObject& object) {
        auto& log = object.AddComponent<ContactLog>();
        log.lines = &lines;
        log.prefix = object.name + ": ";
        return log;
    }
    BoxCollider& Box(engine::SceneObject& object, bool trigger = false,
                     glm::vec3 size = {1, 1, 1}) {
        auto& box = object.AddComponent<BoxCollider>();
        box.isTrigger = trigger;
        box.size = size;
        return box;
    }
    Rigidbody& Body(engine::SceneObject& object, bool kinematic) {
        auto& body = object.AddComponent<Rigidbody>();
        body.isKinematic = kinematic;
        return body;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world().Step(kStep);
            world().DeliverContacts();
        }
    }
    PhysicsWorld& world() { return Physics(engine); }
    // Leaves the list empty, so each call returns just the lines logged since the last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    // Before the engine: the logs still write into it while the engine ends their overlaps.
    std::vector<std::string> lines;
    engine::Engine engine;
};

}  // namespace vornik::physics3d::testing
