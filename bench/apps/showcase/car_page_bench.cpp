// The physics of a fixed step of the showcase's car page (the 2D world's step and the delivery of
// its contacts, timed between hooks on either side of them inside real frames), with 1, 10 and
// 100 cars on the one terrain, every car accelerating. Counters:
//     step_ms         milliseconds a step of this page takes
//     frame_fraction  that step over a 16.7 ms frame
//     vs_one_car      that step over the step of the page with its one car, both stepped in
//                     alternation in the same run
//
// BM_CarPageOursAgainstRawBox2D times the same step beside the same world built with Box2D's
// own API: a copy of every body, fixture and wheel joint of our Box2D world, made once. Before
// each of our steps the benchmark notes every body's pose and velocities and every motor (not
// timed); after it, the copy is put in that state (not timed) and stepped (timed) with a contact
// listener that counts begins and ends and a read of every moving body's pose, what a game on
// Box2D alone does with a step. So both step the same state with the same motors, in turn in one
// run. "ratio" is ours over raw. The raw side calls into the Box2D library, which the compiler
// cannot see into, and ends in Sink (noinline):
// `objdump -d --no-show-raw-insn build/release/bin/showcase_car_page_bench | grep 'call.*Sink'`.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/showcase/sample_components.h"
#include "demos/interaction/car_controller.h"
#include "demos/shell/horizontal_multi_view.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"
#include "tests/fixtures/find_named.h"

namespace vornik::showcase {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kStep = 0.02f;  // one fixed step a frame

[[gnu::noinline]] void Sink(const std::vector<b2Vec2>& poses, int contacts) {
    benchmark::DoNotOptimize(poses.data());
    benchmark::DoNotOptimize(contacts);
}

// The showcase scene turned to its car page, with `cars` cars on the terrain.
class CarPage {
  public:
    // Called before each step, untimed.
    std::function<void(b2World&)> beforeStep;

    explicit CarPage(int cars) {
        RegisterShowcaseComponents(scene_data::Registry(_engine));
        _engine.AddHook(engine::Hook::FixedStep, "timed from", [this](engine::Engine&) {
            if (beforeStep) {
                beforeStep(_engine.Service<physics2d::PhysicsWorld2D>().box2d());
            }
            _from = Clock::now();
        });
        _engine.Service<physics2d::PhysicsWorld2D>();  // its hooks between the two
        _engine.AddHook(engine::Hook::AfterFixedStep, "timed to", [this](engine::Engine&) {
            _seconds += std::chrono::duration<double>(Clock::now() - _from).count();
        });
        _engine.SetBuildList({scene_data::SceneFile("scenes/showcase.json")});
        _engine.LoadScene(0);
        _host.Frames(1);
        engine::SceneObject* pager = Find("Pager");
        pager->GetComponent<demos::HorizontalMultiView>()->ChangeView(5);
        engine::SceneObject* car = Find("Car");
        engine::SceneObject* world = Find("CarWorld");
        // Rows of twenty, three units apart, above the highest ground; upper rows fall on lower.
        for (int i = 1; i < cars; ++i) {
            engine::SceneObject& copy = _engine.Instantiate(*car, world);
            copy.transform().localPosition = {-8.0f + static_cast<float>(i % 20) * 3.0f,
                                              4.0f + static_cast<float>(i / 20) * 2.5f, 0.0f};
        }
        for (auto* controller : _engine.FindObjectsOfType<demos::CarController>()) {
            controller->SetIsAccelerating(true);
        }
        for (int i = 0; i < 100; ++i) {  // two seconds to land and settle
            Step();
        }
    }

    // One frame with one fixed step; the seconds its physics took.
    double Step() {
        _seconds = 0;
        _engine.Tick(kStep);
        return _seconds;
    }

    b2World& box2d() { return _engine.Service<physics2d::PhysicsWorld2D>().box2d(); }

  private:
    engine::SceneObject* Find(const std::string& name) {
        return vornik::testing::FindNamed(_engine, name);
    }

    log::Logger _quiet;
    log::ScopedLogger _scope{_quiet};
    engine::Engine _engine;
    host::HeadlessHost _host{_engine, host::HeadlessOptions{kStep, {}}};
    Clock::time_point _from;
    double _seconds = 0;
};

void BM_CarPageFixedStep(benchmark::State& state) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    const int cars = static_cast<int>(state.range(0));
    CarPage one(1);
    CarPage many(cars);
    double oneSeconds = 0, manySeconds = 0;
    for (auto _ : state) {
        oneSeconds += one.Step();
        const double seconds = many.Step();
        manySeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["step_ms"] = manySeconds / steps * 1000;
    state.counters["frame_fraction"] = manySeconds / steps / kFrameSeconds;
    state.counters["vs_one_car"] = manySeconds / oneSeconds;
    scene_data::SetAssetsFolder(std::nullopt);
}
BENCHMARK(BM_CarPageFixedStep)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Iterations(1500);

// Our Box2D world copied with Box2D's API: bodies, fixtures and wheel joints, in list order.
class RawWorld : public b2ContactListener {
  public:
    explicit RawWorld(b2World& ours) : _world(ours.GetGravity()) {
        for (b2Body* body = ours.GetBodyList(); body; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.linearVelocity = body->GetLinearVelocity();
            def.angularVelocity = body->GetAngularVelocity();
            def.linearDamping = body->GetLinearDamping();
            def.angularDamping = body->GetAngularDamping();
            def.allowSleep = body->IsSleepingAllowed();
            def.awake = body->IsAwake();
            def.fixedRotation = body->IsFixedRotation();
            def.bullet = body->IsBullet();
            def.gravityScale = body->GetGravityScale();
            b2Body* copy = _world.CreateBody(&def);
            for (b2Fixture* fixture = body->GetFixtureList(); fixture;
                 fixture = fixture->GetNext()) {
                b2FixtureDef fixtureDef;
                fixtureDef.shape = fixture->GetShape();
                fixtureDef.density = fixture->GetDensity();
                fixtureDef.friction = fixture->GetFriction();
                fixtureDef.restitution = fixture->GetRestitution();
                fixtureDef.isSensor = fixture->IsSensor();
                fixtureDef.filter = fixture->GetFilterData();
                copy->CreateFixture(&fixtureDef);
            }
            b2MassData mass;
            body->GetMassData(&mass);
            copy->SetMassData(&mass);
            _pairs.push_back({body, copy});
        }
        for (b2Joint* joint = ours.GetJointList(); joint; joint = joint->GetNext()) {
            if (joint->GetType() != e_wheelJoint) {
                continue;
            }
            auto* wheel = static_cast<b2WheelJoint*>(joint);
            b2WheelJointDef def;
            def.bodyA = Copy(wheel->GetBodyA());
            def.bodyB = Copy(wheel->GetBodyB());
            def.localAnchorA = wheel->GetLocalAnchorA();
            def.localAnchorB = wheel->GetLocalAnchorB();
            def.localAxisA = wheel->GetLocalAxisA();
            def.enableLimit = wheel->IsLimitEnabled();
            def.lowerTranslation = wheel->GetLowerLimit();
            def.upperTranslation = wheel->GetUpperLimit();
            def.enableMotor = wheel->IsMotorEnabled();
            def.maxMotorTorque = wheel->GetMaxMotorTorque();
            def.motorSpeed = wheel->GetMotorSpeed();
            def.stiffness = wheel->GetStiffness();
            def.damping = wheel->GetDamping();
            def.collideConnected = wheel->GetCollideConnected();
            _joints.push_back({wheel, static_cast<b2WheelJoint*>(_world.CreateJoint(&def))});
        }
        _world.SetContactListener(this);
    }

    // Gives the copy our motors (not timed), and puts a body of the copy where ours is when the
    // two are more than 0.5 apart: our car put back at the start by its controller. Otherwise each
    // world goes its own way from the same start with the same motors, the copy apart from our
    // car's turns in the air; both stay on the same course, and moving every body every step would
    // make Box2D look for new contacts in each of the copy's steps, work ours does not do.
    void Follow() {
        for (const auto& [ours, copy] : _pairs) {
            if (b2Distance(copy->GetPosition(), ours->GetPosition()) > 0.5f) {
                copy->SetTransform(ours->GetPosition(), ours->GetAngle());
                copy->SetLinearVelocity(ours->GetLinearVelocity());
                copy->SetAngularVelocity(ours->GetAngularVelocity());
                ++moved;
            }
        }
        for (const auto& [ours, copy] : _joints) {
            copy->EnableMotor(ours->IsMotorEnabled());
            copy->SetMotorSpeed(ours->GetMotorSpeed());
            copy->SetMaxMotorTorque(ours->GetMaxMotorTorque());
        }
    }

    // A step as a game on Box2D alone makes it: the step with its contact callbacks, then every
    // moving body's pose read out.
    void Step() {
        _contacts = 0;
        _world.Step(kStep, 8, 3);
        _poses.clear();
        for (const auto& [ours, copy] : _pairs) {
            if (copy->GetType() != b2_staticBody) {
                _poses.push_back(copy->GetPosition());
                _poses.push_back({copy->GetAngle(), 0});
            }
        }
        Sink(_poses, _contacts);
    }

    int moved = 0;  // bodies Follow had to move

    void BeginContact(b2Contact*) override { ++_contacts; }
    void EndContact(b2Contact*) override { ++_contacts; }

  private:
    b2Body* Copy(b2Body* ours) {
        for (const auto& [from, to] : _pairs) {
            if (from == ours) {
                return to;
            }
        }
        return nullptr;
    }

    b2World _world;
    std::vector<std::pair<b2Body*, b2Body*>> _pairs;
    std::vector<std::pair<b2WheelJoint*, b2WheelJoint*>> _joints;
    std::vector<b2Vec2> _poses;
    int _contacts = 0;
};

void BM_CarPageOursAgainstRawBox2D(benchmark::State& state) {
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    {
        CarPage page(static_cast<int>(state.range(0)));
        RawWorld raw(page.box2d());
        // Our state just before each of our steps, which the copy then steps from.
        page.beforeStep = [&](b2World&) { raw.Follow(); };
        double ours = 0, copy = 0;
        for (auto _ : state) {
            ours += page.Step();  // notes our state into the copy first
            const auto start = Clock::now();
            raw.Step();
            copy += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const double steps = static_cast<double>(state.iterations());
        state.counters["ours_us"] = 1e6 * ours / steps;
        state.counters["raw_us"] = 1e6 * copy / steps;
        state.counters["ratio"] = ours / copy;
        state.counters["moves_per_step"] = raw.moved / steps;
    }
    scene_data::SetAssetsFolder(std::nullopt);
}
BENCHMARK(BM_CarPageOursAgainstRawBox2D)->Arg(1)->Arg(10)->Iterations(6000);

}  // namespace
}  // namespace vornik::showcase
BENCHMARK_MAIN();
