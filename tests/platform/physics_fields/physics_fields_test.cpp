// Fields that Box2D asserts on (the process aborts, release build too) or that turn Bullet's and
// Box2D's bodies into NaN, spreading to whatever they touch: each is a load error naming the
// object, the component, the field and the value (the field keeps its default), or a warning
// where a shape is held to its limit; every scene then runs for several fixed steps and every
// object's pose stays finite. A body whose motion leaves the floats' range at run time is
// stopped and reported once, and the bodies it touches stay finite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics2d/physics2d_components.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics3d/physics3d_components.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

namespace vornik {
namespace {

// One row of the table below. A row that gives only its first three fields expects an error in the
// log and witness boxes left undisturbed; a row whose shape is held to a limit instead names the
// warning level itself.
struct Case {
    const char* name;
    // Pasted into the scene's JSON array as it stands, right after a comma: at least one object,
    // several parted by commas, and no comma after the last, or the text no longer parses.
    const char* objects;  // scene objects beside a ground the bodies fall onto
    // Compared with a logged text as a whole, so file name, object, field, number format and
    // punctuation all have to match to the character.
    std::string message;  // the error (or warning) said for it
    log::Level level = log::Level::Error;
    bool pushesWitnesses = false;  // what it leaves in the world is big enough to
};

// Holds one engine with both physics worlds registered. A test calls Run to load a scene and step
// it, then reads the outcome from the captured log, from NotFinite and from the witnesses.
class PhysicsFields : public ::testing::Test {
  protected:
    PhysicsFields() {
        // Both sets have to be registered before Run loads anything, since the scene text names
        // its components by type, such as "Rigidbody2D".
        physics2d::RegisterPhysics2dComponents(scene_data::Registry(engine));
        physics3d::RegisterPhysics3dComponents(scene_data::Registry(engine));
    }

    // Loads the objects over both grounds and runs ten fixed steps of 0.02 s.
    void Run(const std::string& objects) {
        // The grounds are 1 m high and centred on the origin, so their tops are at y = 0.5. A
        // witness box starts above each at x = 3, one in Box2D's world and one in Bullet's; the
        // two worlds share the scene but their bodies never meet.
        const std::string text = R"({"objects": [
            {"id": "ground2d", "components": [{"type": "BoxCollider2D", "fields": {"size": [40, 1]}}]},
            {"id": "ground3d", "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
            {"id": "witness2d", "transform": {"position": [3, 2, 0]},
             "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
            {"id": "witness3d", "transform": {"position": [3, 2, 0]},
             "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
            )" + objects + "]}";
        // Whether the load succeeded is not asserted here, because most of the scenes are meant to
        // report a field error and still be stepped. The file name given is the one the expected
        // messages begin with. Each call replaces the result, so look up objects only from the
        // latest Run.
        result = scene_data::LoadSceneText(engine, text, "scenes/hostile.json");
        for (int i = 0; i < 10; ++i) {
            engine.Tick(0.02f);
        }
    }
    // Objects whose world pose is not finite.
    std::vector<std::string> NotFinite() {
        std::vector<std::string> found;
        // Only root objects are looked at. That covers the scenes in these tests, which place
        // every object at the top level; a case with child objects would need a walk down the
        // tree.
        for (const auto& root : engine.ActiveScene().roots()) {
            const glm::vec3 at = root->transform().position();
            const glm::quat turn = root->transform().rotation();
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
                !std::isfinite(turn.w) || !std::isfinite(turn.x)) {
                // Names are collected rather than a flag returned, so a failed comparison with the
                // empty list prints which objects were lost.
                found.push_back(root->name);
            }
        }
        return found;
    }
    // The witness boxes beside the hostile one fell onto their grounds and rest there.
    void ExpectWitnessesResting(const char* name) {
        for (const char* witness : {"witness2d", "witness3d"}) {
            const float y = result.Object(witness)->transform().position().y;
            // A centre below 0.4 would be under the ground's top at 0.5, meaning the box was
            // pushed into the ground or fell through it. A NaN height fails as well, since it
            // compares false both ways.
            EXPECT_GT(y, 0.4f) << name << ": " << witness;
            // Under the starting height of 2 is enough to show that the box still moves. Ten steps
            // take the Bullet one down by about 9.81 × 0.02² × 55 = 0.22 m, to 1.78, so after a
            // single Run it may still be falling.
            EXPECT_LT(y, 2.0f) << name << ": " << witness;
        }
    }

    // Declared before the engine, so it is built first and destroyed last, and is there for
    // whatever the engine logs in between.
    log::Capture capture;
    engine::Engine engine;
    scene_data::LoadResult result;
};

// Numbers in the messages are in short form (3e38 reads 3e+38) and polygon points count from 0.
// Shape messages give the scaled corner: a unit box at offset 900 under scale 10 reaches (900 −
// 0.5) × 10 = 8995 and −0.5 × 10 = −5, past 1000 although the offset itself is in range.
const Case kCases[] = {
    // Box2D
    {"negative linear damping",
     R"({"id": "wheel", "components": [{"type": "Rigidbody2D", "fields": {"linearDamping": -1}},
                                        {"type": "CircleCollider2D"}]})",
     "scenes/hostile.json: object \"wheel\": field Rigidbody2D.linearDamping: the value -1 is out "
     "of range: it must be from 0 to 1000"},
    {"negative angular damping",
     R"({"id": "wheel", "components": [{"type": "Rigidbody2D", "fields": {"angularDamping": -0.5}},
                                        {"type": "CircleCollider2D"}]})",
     "scenes/hostile.json: object \"wheel\": field Rigidbody2D.angularDamping: the value -0.5 is "
     "out of range: it must be from 0 to 1000"},
    {"far offset",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D"},
         {"type": "BoxCollider2D", "fields": {"offset": [10000, 0]}}]})",
     "scenes/hostile.json: object \"crate\": field BoxCollider2D.offset: the value (10000, 0) is "
     "out of range: each part must be from -1000 to 1000"},
    {"huge offset",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D"},
         {"type": "BoxCollider2D", "fields": {"offset": [3e38, 3e38]}}]})",
     "scenes/hostile.json: object \"crate\": field BoxCollider2D.offset: the value (3e+38, "
     "3e+38) is out of range: each part must be from -1000 to 1000"},
    {"huge radius",
     R"({"id": "ball", "components": [{"type": "Rigidbody2D"},
         {"type": "CircleCollider2D", "fields": {"radius": 3e38}}]})",
     "scenes/hostile.json: object \"ball\": field CircleCollider2D.radius: the value 3e+38 is out "
     "of range: it must be from 0 to 10000"},
    {"huge 2D size",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D"},
         {"type": "BoxCollider2D", "fields": {"size": [1e20, 1e20]}}]})",
     "scenes/hostile.json: object \"crate\": field BoxCollider2D.size: the value (1e+20, 1e+20) "
     "is out of range: each part must be from 0 to 10000"},
    {"huge gravity scale",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D", "fields": {"gravityScale": 3e38}},
                                        {"type": "BoxCollider2D"}]})",
     "scenes/hostile.json: object \"crate\": field Rigidbody2D.gravityScale: the value 3e+38 is "
     "out of range: it must be from -1000 to 1000"},
    {"huge 2D mass",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D", "fields": {"mass": 3e38}},
                                        {"type": "BoxCollider2D"}]})",
     "scenes/hostile.json: object \"crate\": field Rigidbody2D.mass: the value 3e+38 is out of "
     "range: it must be from 0 to 1e+06"},
    {"negative friction",
     R"({"id": "crate", "components": [{"type": "Rigidbody2D"},
         {"type": "BoxCollider2D", "fields": {"friction": -1}}]})",
     "scenes/hostile.json: object \"crate\": field BoxCollider2D.friction: the value -1 is out of "
     "range: it must be from 0 to 1000"},
    {"huge polygon vertex",
     R"({"id": "wedge", "components": [{"type": "Rigidbody2D"},
         {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [3e38, 1]]}}]})",
     "scenes/hostile.json: object \"wedge\": field PolygonCollider2D.points: point 2 (3e+38, 1) "
     "is out of range: each part must be from -100000 to 100000"},
    // Not a field: the object's scale makes the shape, when it joins the world.
    {"huge 2D scale",
     R"({"id": "crate", "transform": {"scale": [3e38, 3e38, 1]},
         "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})",
     "BoxCollider2D on crate: the box reaches (-1.5e+38, -1.5e+38) from its body, farther than "
     "the 1000 m a moving body's shapes may lie from it; the collider stays out of the physics "
     "world"},
    {"far shape of a moving body",
     R"({"id": "crate", "transform": {"scale": [10, 10, 1]}, "components": [{"type": "Rigidbody2D"},
         {"type": "BoxCollider2D", "fields": {"offset": [900, 0]}}]})",
     "BoxCollider2D on crate: the box reaches (8995, -5) from its body, farther than the 1000 m "
     "a moving body's shapes may lie from it; the collider stays out of the physics world"},
    // Bullet
    {"huge ground",
     R"({"id": "plain", "components": [{"type": "BoxCollider", "fields": {"size": [3e38, 1, 3e38]}}]},
        {"id": "crate", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "fields": {"size": [3e38, 3e38, 3e38]}}]})",
     "scenes/hostile.json: object \"plain\": field BoxCollider.size: the value (3e+38, 1, 3e+38) "
     "is out of range: each part must be from 0 to 100000"},
    {"huge sphere",
     R"({"id": "ball", "components": [{"type": "Rigidbody"},
         {"type": "SphereCollider", "fields": {"radius": 3e38}}]})",
     "scenes/hostile.json: object \"ball\": field SphereCollider.radius: the value 3e+38 is out of "
     "range: it must be from 0 to 100000"},
    {"huge capsule",
     R"({"id": "pill", "components": [{"type": "Rigidbody"},
         {"type": "CapsuleCollider", "fields": {"height": 3e38}}]})",
     "scenes/hostile.json: object \"pill\": field CapsuleCollider.height: the value 3e+38 is out "
     "of range: it must be from 0 to 100000"},
    {"far centre",
     R"({"id": "crate", "components": [{"type": "Rigidbody"},
         {"type": "BoxCollider", "fields": {"center": [0, 3e38, 0]}}]})",
     "scenes/hostile.json: object \"crate\": field BoxCollider.center: the value (0, 3e+38, 0) is "
     "out of range: each part must be from -100000 to 100000"},
    {"huge 3D mass",
     R"({"id": "crate", "components": [{"type": "Rigidbody", "fields": {"mass": 3e38}},
                                        {"type": "BoxCollider"}]})",
     "scenes/hostile.json: object \"crate\": field Rigidbody.mass: the value 3e+38 is out of "
     "range: it must be from 0 to 1e+06"},
    {"negative drag",
     R"({"id": "crate", "components": [{"type": "Rigidbody", "fields": {"drag": -1}},
                                        {"type": "BoxCollider"}]})",
     "scenes/hostile.json: object \"crate\": field Rigidbody.drag: the value -1 is out of range: "
     "it must be from 0 to 1e+06"},
    {"huge 3D scale",
     R"({"id": "crate", "transform": {"position": [0, 3, 0], "scale": [3e38, 3e38, 3e38]},
         "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})",
     "the shape, scaled by its object, is larger than 100000 m or lies farther than that from its "
     "object; it is held to it",
     log::Level::Warning, true},
};

TEST_F(PhysicsFields, EachHostileFieldIsSaidAndBothWorldsStayFinite) {
    for (const Case& c : kCases) {
        // Without this, a text left by an earlier case could satisfy the search below.
        capture.Clear();
        Run(c.objects);
        const std::vector<std::string> said = capture.Texts(c.level);
        // The message only has to be among those said: a scene may report more, as "huge ground"
        // does with two oversized boxes.
        EXPECT_NE(std::find(said.begin(), said.end(), c.message), said.end())
            << c.name << ": " << ::testing::PrintToString(said);
        EXPECT_EQ(NotFinite(), std::vector<std::string>{}) << c.name;
        // A shape held to its limit is still up to 100000 m large and overlaps the witnesses, so
        // where they end up says nothing; their poses still had to be finite above.
        if (!c.pushesWitnesses) {
            ExpectWitnessesResting(c.name);
        }
        // The cases share one engine, so grounds, witnesses and the case's own objects all have to
        // go before the next scene loads.
        for (const auto& root : engine.ActiveScene().roots()) {
            engine.Destroy(root.get());
        }
        // Destroy only marks the objects; the end of this frame takes them away, which is also why
        // the loop above can walk the roots while destroying them.
        engine.Tick(0.02f);
    }
}

// Pushes its body every fixed step with a force no float motion can hold (refused), or one so
// large that the motion leaves the floats' range within steps.
class Rocket : public engine::Component {
  public:
    // Applied equally along every axis. It stays 0, no push, until the test sets it after adding
    // the component.
    float force = 0;

  protected:
    void FixedUpdate() override {
        // The same component serves either world: it pushes whichever body its object carries and
        // skips the one that is not there.
        if (auto* body = object().GetComponent<physics2d::Rigidbody2D>()) {
            body->AddForce(glm::vec2(force));
        }
        if (auto* body = object().GetComponent<physics3d::Rigidbody>()) {
            body->AddForce(glm::vec3(force));
        }
    }
};

// The rockets rest on the ground for Run's ten steps before they get their force. The 2D and the
// 3D one at x = -3 share a place without touching, being in different worlds.
TEST_F(PhysicsFields, ABodyWhoseMotionLeavesTheFloatsIsStoppedAndSaidOnce) {
    Run(R"({"id": "endless2d", "transform": {"position": [-3, 1, 0]},
            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
           {"id": "huge2d", "transform": {"position": [-6, 1, 0]},
            "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]},
           {"id": "huge3d", "transform": {"position": [-3, 1, 0]},
            "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
    // The list of errors is compared whole further down, so anything said while loading must be
    // gone first.
    capture.Clear();
    result.Object("endless2d")->AddComponent<Rocket>().force =
        std::numeric_limits<float>::infinity();
    // Still a finite float, just under the largest of about 3.4e38, so it is not refused as
    // infinity is; it is the motion built from it that overflows.
    result.Object("huge2d")->AddComponent<Rocket>().force = 3e38f;
    result.Object("huge3d")->AddComponent<Rocket>().force = 3e38f;
    for (int i = 0; i < 100; ++i) {
        engine.Tick(0.02f);
    }
    // The whole list in order, so a message repeated on any of the 100 steps, or an error from
    // another body, fails the test. The refused force comes first, as it is met on the first push.
    EXPECT_EQ(capture.Texts(log::Level::Error),
              std::vector<std::string>({
                  "the force is not a finite number; it is ignored (said once)",
                  // Box2D holds a body to 2 m a step whatever its force; Bullet does not.
                  "the body's pose is no longer a finite number; it is stopped where it last was",
              }));
    EXPECT_EQ(NotFinite(), std::vector<std::string>{});
    ExpectWitnessesResting("rockets");
}

}  // namespace
}  // namespace vornik
