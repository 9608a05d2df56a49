#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/platform/physics3d/physics_fixture.h"

namespace vornik::physics3d {
namespace {

using RigidbodyTest = testing::PhysicsFixture;

TEST_F(RigidbodyTest, ADynamicBodyFallsAndWritesItsPoseBackUntilMovedFromCode) {
    auto& ball = Make("Ball", {0, 10, 0});
    auto& body = Body(ball, false);
    ball.AddComponent<SphereCollider>();
    const int steps = 50;
    Step(steps);
    // Each step adds g·dt to the velocity, then moves by it.
    const float fallen = 9.81f * kStep * kStep * steps * (steps + 1) / 2;
    EXPECT_NEAR(ball.transform().position().y, 10 - fallen, 1e-3f);
    EXPECT_NEAR(body.velocity().y, -9.81f * kStep * steps, 1e-3f);
    // Put somewhere else from code, it carries on from there.
    ball.transform().localPosition = {5, 20, 0};
    Step();
    EXPECT_NEAR(ball.transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 20 + (body.velocity().y) * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    auto& pusher = Make("Pusher", {0, 0, -2});
    auto& kinematic = Body(pusher, true);
    Box(pusher);
    auto& crate = Make("Crate", {0, 0, 0});
    auto& crateBody = Body(crate, false);
    crateBody.useGravity = false;
    Box(crate);
    kinematic.AddForce({0, 1000, 0});  // forces do nothing to a kinematic body
    for (int i = 1; i <= 40; ++i) {
        pusher.transform().localPosition.z = -2 + 0.05f * static_cast<float>(i);
        Step();
        EXPECT_FLOAT_EQ(pusher.transform().position().z, -2 + 0.05f * static_cast<float>(i));
    }
    EXPECT_NEAR(kinematic.velocity().z, 0.05f / kStep, 1e-3f);
    EXPECT_FLOAT_EQ(pusher.transform().position().y, 0);
    // The crate was in the way: it is ahead of the pusher now, not inside it.
    EXPECT_GT(crate.transform().position().z, pusher.transform().position().z + 0.9f);
}

TEST_F(RigidbodyTest, AKinematicBodyReportsTheVelocityOfItsOriginAndNoneOnceStill) {
    struct Case {
        const char* move;
        glm::vec3 position;
        float turn;  // degrees about y
        glm::vec3 velocity;
    } cases[] = {
        {"along x", {0.1f, 0, 0}, 0, {0.1f / kStep, 0, 0}},
        {"still", {0.1f, 0, 0}, 0, {0, 0, 0}},
        {"turning in place", {0.1f, 0, 0}, 10, {0, 0, 0}},
        {"along z again", {0.1f, 0, 0.2f}, 10, {0, 0, 0.2f / kStep}},
    };
    // Its box on its own object, or on a child 1 to its right (where Bullet's body then sits).
    for (const bool offset : {false, true}) {
        auto& arm = Make("Arm", {0, 0, 0});
        auto& body = Body(arm, true);
        Box(offset ? Make("Hand", {1, 0, 0}, &arm) : arm);
        Step();
        for (const Case& c : cases) {
            arm.transform().localPosition = c.position;
            arm.transform().localRotation =
                glm::angleAxis(glm::radians(c.turn), glm::vec3(0, 1, 0));
            Step();
            EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-3f) << c.move << offset;
            EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3f) << c.move << offset;
            EXPECT_NEAR(body.velocity().z, c.velocity.z, 1e-3f) << c.move << offset;
        }
        engine.Destroy(&arm);
        engine.Tick(0);
    }
}

TEST_F(RigidbodyTest, ABodyOfOneShapeTurnsAsABodyOfItsShapesBoundingBox) {
    // Torque 1 for one step on a ball of radius 0.5 and mass 1: the box around it gives
    // I = m (d² + d²) / 12 = 1/6 with d = 1, so ω = τ dt / I = 0.12 (a solid ball's 0.1 would
    // give 0.2), the same whether it is one shape or several.
    for (const bool twoShapes : {false, true}) {
        auto& ball = Make("Ball", {0, 0, 0});
        auto& body = Body(ball, false);
        body.useGravity = false;
        body.angularDrag = 0;
        ball.AddComponent<SphereCollider>();
        if (twoShapes) {
            ball.AddComponent<SphereCollider>().radius = 0.25f;
        }
        body.AddTorque({0, 1, 0});
        Step();
        EXPECT_NEAR(body.angularVelocity().y, 0.12f, 1e-4f) << (twoShapes ? "two" : "one");
        engine.Destroy(&ball);
        engine.Tick(0);
    }
}

// At 60 frames a second over 50 steps a second, a body that does not interpolate stands still
// on every sixth frame; one that does moves on every frame, up to a step behind its body, and
// the bodies themselves go exactly the same way.
TEST_F(RigidbodyTest, AnInterpolatingBodyMovesOnEveryFrameWhileItsBodyMovesAsWithout) {
    auto& plain = Make("Plain", {0, 0, 0});
    auto& smooth = Make("Smooth", {0, 5, 0});
    for (engine::SceneObject* object : {&plain, &smooth}) {
        auto& body = Body(*object, false);
        body.useGravity = false;
        body.angularDrag = 0;
        object->AddComponent<SphereCollider>();
    }
    smooth.GetComponent<Rigidbody>()->interpolation = RigidbodyInterpolation::Interpolate;
    const auto tick = [&] { engine.Tick(1.0f / 60); };
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    for (engine::SceneObject* object : {&plain, &smooth}) {
        object->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
        object->GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
    }
    for (int i = 0; i < 6; ++i) {
        tick();  // under way
    }
    int plainStills = 0;
    float plainX = plain.transform().position().x, smoothX = smooth.transform().position().x;
    for (int frame = 0; frame < 60; ++frame) {
        tick();
        EXPECT_GT(smooth.transform().position().x, smoothX) << "frame " << frame;
        smoothX = smooth.transform().position().x;
        plainStills += plain.transform().position().x == plainX ? 1 : 0;
        plainX = plain.transform().position().x;
        EXPECT_LE(smoothX, plainX + 1e-4f);
        EXPECT_GT(smoothX, plainX - 3 * kStep - 1e-4f);
    }
    EXPECT_GE(plainStills, 9);
    // The physics went the same way: a step lands both where the plain one shows.
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    EXPECT_NEAR(smooth.GetComponent<Rigidbody>()->velocity().x, 3, 1e-4f);
    EXPECT_NEAR(smooth.GetComponent<Rigidbody>()->angularVelocity().y, 2, 1e-4f);
    // Moved from code, it goes there and blends on from there, not from where it was.
    smooth.transform().localPosition.x = -10;
    tick();
    tick();
    EXPECT_NEAR(smooth.transform().position().x, -10, 3 * 2 * kStep);
}

TEST_F(RigidbodyTest, DragSlowsTheVelocityByItsFractionEachStep) {
    struct Case {
        float drag;
        float factor;  // per step
    } cases[] = {{0, 1}, {1, 0.98f}, {10, 0.8f}, {60, 0}};
    for (const Case& c : cases) {
        auto& object = Make("Puck", {0, 0, 0});
        auto& body = Body(object, false);
        body.useGravity = false;
        body.drag = c.drag;
        body.SetVelocity({10, 0, 0});
        Step(5);
        EXPECT_NEAR(body.velocity().x, 10 * std::pow(c.factor, 5.0f), 1e-3f) << "drag " << c.drag;
        engine.Destroy(&object);
        engine.Tick(0);
    }
}

TEST_F(RigidbodyTest, TheExplosionForceFallsOffWithDistanceAndStopsAtTheRadius) {
    struct Case {
        glm::vec3 at;
        float upwards;
        glm::vec3 velocity;  // after one step of strength 1000, radius 200, mass 2
    } cases[] = {
        {{50, 0, 0}, 0, {7.5f, 0, 0}},     // 1000 × (1 − 50/200) / 2 × 0.02
        {{0, 0, -150}, 0, {0, 0, -2.5f}},  // a quarter of the strength
        {{250, 0, 0}, 0, {0, 0, 0}},       // outside
        {{0, 0, 0}, 0, {0, 10, 0}},        // at the centre: all of it, straight up
        {{50, 0, 0}, 50, {7.5f / std::sqrt(2.0f), 7.5f / std::sqrt(2.0f), 0}},  // lowered centre
    };
    for (const Case& c : cases) {
        auto& part = Make("Part", c.at);
        auto& body = Body(part, true);  // a ragdoll part, standing until the blast
        body.mass = 2;
        body.useGravity = false;
        body.isKinematic = false;
        body.AddExplosionForce(1000, {0, 0, 0}, 200, c.upwards);
        Step();
        EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(body.velocity().z, c.velocity.z, 1e-3f);
        engine.Destroy(&part);
        engine.Tick(0);
    }
    EXPECT_EQ(world().BodyCount(), 0u);
}

}  // namespace
}  // namespace vornik::physics3d
