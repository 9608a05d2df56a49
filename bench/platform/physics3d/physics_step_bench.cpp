// A steady physics step of a runner's level: a track of static road pieces, trigger gates and
// pickups along it, a kinematic runner with a solid box and a trigger moving down the track, and
// ragdoll parts (dynamic boxes) lying on the road. The argument scales the track (pieces per
// kind); "frame_share" is one step with its contacts as a fraction of a 16.7 ms frame, so a
// level's 50 steps a second at 60 frames a second cost about 0.83 × frame_share of the frames.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/sphere_collider.h"

namespace vornik::physics3d {
namespace {

constexpr float kStep = 0.02f;
constexpr double kFrameMs = 1000.0 / 60.0;

struct Level {
    engine::Engine engine;
    engine::SceneObject* runner = nullptr;
    float length = 0;  // of the track, from z = 0

    explicit Level(int pieces) : length(static_cast<float>(pieces) * 10) {
        for (int i = 0; i < pieces; ++i) {
            const float z = static_cast<float>(i) * 10;
            auto& road = engine.CreateObject("Road");
            road.transform().localPosition = {0, -0.5f, z};
            road.AddComponent<BoxCollider>().size = {8, 1, 10};
            auto& gate = engine.CreateObject("Gate");
            gate.tag = "Yellow";
            gate.transform().localPosition = {0, 1.5f, z + 5};
            auto& gateBox = gate.AddComponent<BoxCollider>();
            gateBox.size = {8, 3, 0.5f};
            gateBox.isTrigger = true;
            auto& crystal = engine.CreateObject("Crystal");
            crystal.tag = "Crystal";
            crystal.transform().localPosition = {2, 0.5f, z + 2};
            auto& sphere = crystal.AddComponent<SphereCollider>();
            sphere.isTrigger = true;
            // A fallen enemy's part, at rest on the road.
            auto& part = engine.CreateObject("Part");
            part.transform().localPosition = {-2, 0.25f, z + 7};
            part.AddComponent<Rigidbody>();
            part.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        }
        runner = &engine.CreateObject("Runner");
        runner->transform().localPosition = {0, 1, 0};
        runner->AddComponent<Rigidbody>().isKinematic = true;
        runner->AddComponent<BoxCollider>();
        auto& sensor = engine.CreateObject("Sensor", runner);
        auto& trigger = sensor.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {1.2f, 2, 1.2f};
        // The parts settle before anything is measured.
        for (int i = 0; i < 100; ++i) {
            Step();
        }
    }

    void Step() {
        // The runner moves on; at the end it starts again, so it always passes gates.
        auto& at = runner->transform().localPosition;
        at.z += 0.1f;
        if (at.z > length) {
            at.z = 0;
        }
        at.x = 2 * std::sin(at.z * 0.2f);
        PhysicsWorld& world = Physics(engine);
        world.Step(kStep);
        world.DeliverContacts();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        level.Step();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double ms = seconds * 1000 / static_cast<double>(state.iterations());
    state.counters["step_ms"] = ms;
    state.counters["frame_share"] = ms / kFrameMs;
    state.counters["colliders"] = static_cast<double>(Physics(level.engine).ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->RangeMultiplier(2)->Range(40, 320)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornik::physics3d

BENCHMARK_MAIN();
