// The physics of the level `level` while the runner runs, through our layer and through Bullet's
// own API, side by side in one run. The level is loaded as the showcase loads it and played to
// the start of the run; then the game stands still and the benchmark moves the runner itself,
// down the stretch from z = 5 to z = 45 (nothing touched but the road and the enemy figures
// inside their groups' triggers) swaying across the lanes, and back to the start of the stretch
// when it reaches its end.
//
// Each iteration moves the runner (not timed), then times each of three sides on its own, in
// an order that changes every iteration (all six in turn):
//
//     ours    PhysicsWorld::Step and DeliverContacts: every collider and body read, one Bullet
//             step, the trigger pairs compared and delivered
//     raw     the same world built once with Bullet's API the way one would by hand: one shape
//             per body (a compound only for several colliders), triggers as collision objects
//             without contact response, filter groups and masks for the pairs that matter,
//             statics never touched again, kinematic bodies kept awake as Bullet's manual
//             advises; per step every kinematic object placed from its transform, one step, and
//             the trigger pairs of the manifolds compared with the last step's
//     raw_still_asleep
//             that world told what moves: everything but the runner's objects asleep (Bullet's
//             activation states, no forced update of sleeping boxes), only the runner's placed
//
// Ours finds by itself what did not move and lets it sleep (bullet_world.h), so "ratio" is ours
// against raw_still_asleep, the least a hand-built world does for the same step: what our
// layer costs beyond Bullet. "ratio_to_plain" is against the plain hand-built world. The raw
// sides call into the Bullet library, which the compiler cannot see into; their pair
// comparison ends in Sink (noinline, its arguments kept), reached by a tail jump:
// `objdump -d --no-show-raw-insn build/release/bin/runner_physics_bench | grep 'SinkEmm>'`.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics_world.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/physics3d/shape_key.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/event_system.h"
#include "runner/player_controller_script.h"

namespace {

using namespace vornik;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 12;  // the runner's Speed in `level`, units per second

[[gnu::noinline]] void Sink(std::size_t enters, std::size_t exits) {
    benchmark::DoNotOptimize(enters);
    benchmark::DoNotOptimize(exits);
}

btTransform Pose(const engine::Transform& transform) {
    const glm::quat r = transform.rotation();
    const glm::vec3 p = transform.position();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(p.x, p.y, p.z));
}

btTransform ColliderPose(const physics3d::Collider& collider, const physics3d::ShapeKey& key) {
    btTransform pose = Pose(collider.transform());
    pose.setOrigin(pose.getOrigin() +
                   pose.getBasis() * btVector3(key.center.x, key.center.y, key.center.z));
    return pose;
}

std::unique_ptr<btCollisionShape> Shape(const physics3d::ShapeKey& key) {
    using physics3d::ColliderShape;
    switch (key.kind) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(btVector3(key.dims.x, key.dims.y, key.dims.z));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(key.dims.x);
        case ColliderShape::Capsule:
            switch (static_cast<int>(key.dims.z)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(key.dims.x, 2 * key.dims.y);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(key.dims.x, 2 * key.dims.y);
                default:
                    return std::make_unique<btCapsuleShape>(key.dims.x, 2 * key.dims.y);
            }
    }
    return nullptr;
}

// The level's world built by hand from the same components.
class RawWorld {
  public:
    // Filter groups: which kinds of object Bullet pairs (ours pairs the same).
    static constexpr int kDynamic = btBroadphaseProxy::DefaultFilter;
    static constexpr int kStaticSolid = 1 << 6;
    static constexpr int kKinematicSolid = 1 << 7;
    static constexpr int kStaticTrigger = 1 << 8;
    static constexpr int kBodyTrigger = 1 << 9;

    explicit RawWorld(engine::Engine& engine) {
        world.setGravity(btVector3(0, physics3d::PhysicsWorld::kGravity, 0));
        std::vector<physics3d::Collider*> colliders;
        std::vector<physics3d::Rigidbody*> bodies;
        for (auto* collider : engine.FindObjectsOfType<physics3d::Collider>()) {
            if (collider->isActiveAndEnabled()) {
                colliders.push_back(collider);
            }
        }
        for (auto* body : engine.FindObjectsOfType<physics3d::Rigidbody>()) {
            if (body->isActiveAndEnabled()) {
                bodies.push_back(body);
            }
        }
        for (physics3d::Rigidbody* body : bodies) {
            if (!body->isKinematic) {
                dynamicBodies++;
            }
            std::vector<physics3d::Collider*> solids;
            for (auto* collider : colliders) {
                if (collider->attachedRigidbody() == body && !collider->isTrigger) {
                    solids.push_back(collider);
                }
            }
            if (solids.empty()) {
                continue;
            }
            const btTransform bodyPose = Pose(body->transform());
            btTransform offset = btTransform::getIdentity();
            btCollisionShape* shape = nullptr;
            if (solids.size() == 1) {
                const auto key = physics3d::KeyOf(*solids.front(), body);
                shapes.push_back(Shape(key));
                shape = shapes.back().get();
                offset = bodyPose.inverse() * ColliderPose(*solids.front(), key);
            } else {
                auto compound = std::make_unique<btCompoundShape>();
                for (auto* solid : solids) {
                    const auto key = physics3d::KeyOf(*solid, body);
                    shapes.push_back(Shape(key));
                    compound->addChildShape(bodyPose.inverse() * ColliderPose(*solid, key),
                                            shapes.back().get());
                }
                shape = compound.get();
                shapes.push_back(std::move(compound));
            }
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            info.m_startWorldTransform = bodyPose * offset;
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setCollisionFlags(rigid->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->setActivationState(DISABLE_DEACTIVATION);
            rigid->setUserIndex(static_cast<int>(objects.size()));
            world.addRigidBody(rigid.get(), kKinematicSolid,
                               kDynamic | kStaticTrigger | kBodyTrigger);
            moving.push_back({&body->transform(), rigid.get(), offset});
            rigidOf.push_back({body, rigid.get()});
            objects.push_back(std::move(rigid));
        }
        for (auto* collider : colliders) {
            physics3d::Rigidbody* body = collider->attachedRigidbody();
            if (body && !collider->isTrigger) {
                continue;  // a solid part of a body, built above
            }
            const auto key = physics3d::KeyOf(*collider, body);
            shapes.push_back(Shape(key));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(ColliderPose(*collider, key));
            object->setUserIndex(static_cast<int>(objects.size()));
            int flags =
                body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            int group = kStaticSolid;
            int mask = kDynamic | kBodyTrigger;
            if (collider->isTrigger) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                group = body ? kBodyTrigger : kStaticTrigger;
                mask = body ? (kDynamic | kStaticSolid | kKinematicSolid | kStaticTrigger |
                               kBodyTrigger)
                            : (kDynamic | kKinematicSolid | kBodyTrigger);
            }
            object->setCollisionFlags(flags);
            object->setActivationState(DISABLE_DEACTIVATION);
            if (body) {
                btTransform offset = btTransform::getIdentity();
                offset.setOrigin(btVector3(key.center.x, key.center.y, key.center.z));
                moving.push_back({&collider->transform(), object.get(), offset});
                for (const auto& [owner, rigid] : rigidOf) {
                    if (owner == body) {
                        object->setIgnoreCollisionCheck(rigid, true);
                        rigid->setIgnoreCollisionCheck(object.get(), true);
                    }
                }
            }
            world.addCollisionObject(object.get(), group, mask);
            objects.push_back(std::move(object));
        }
    }

    // Puts to sleep everything but the objects under `mover`, which alone go on being placed:
    // what a hand-built world does that knows what moves, with Bullet's own means (activation
    // states and no forced update of sleeping objects' boxes). Called after a first step, so the
    // sleeping pairs keep what it found.
    void KeepOnlyMoving(const engine::SceneObject& mover) {
        world.setForceUpdateAllAabbs(false);
        auto under = [&](const engine::Transform& transform) {
            for (const engine::SceneObject* at = &transform.object(); at; at = at->parent()) {
                if (at == &mover) {
                    return true;
                }
            }
            return false;
        };
        std::erase_if(moving, [&](const Moving& m) { return !under(*m.transform); });
        for (auto& object : objects) {
            const bool moves = std::any_of(moving.begin(), moving.end(), [&](const Moving& m) {
                return m.object == object.get();
            });
            if (!moves) {
                object->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }

    ~RawWorld() {
        for (auto& object : objects) {
            world.removeCollisionObject(object.get());
        }
    }

    void Step() {
        for (const Moving& m : moving) {
            m.object->setWorldTransform(Pose(*m.transform) * m.offset);
        }
        world.stepSimulation(kStep, 0, kStep);
        found.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
                continue;
            }
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                if (manifold->getContactPoint(p).getDistance() <= 0) {
                    const int x = a->getUserIndex(), y = b->getUserIndex();
                    found.push_back({std::min(x, y), std::max(x, y)});
                    break;
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::size_t enters = 0, exits = 0;
        auto was = last.begin();
        for (const auto& pair : found) {
            while (was != last.end() && *was < pair) {
                ++exits, ++was;
            }
            if (was != last.end() && *was == pair) {
                ++was;
            } else {
                ++enters;
            }
        }
        exits += static_cast<std::size_t>(last.end() - was);
        found.swap(last);
        Sink(enters, exits);
    }

    int dynamicBodies = 0;
    std::size_t ObjectCount() const { return objects.size(); }
    std::size_t PairCount() const { return last.size(); }

  private:
    struct Moving {
        const engine::Transform* transform;
        btCollisionObject* object;
        btTransform offset;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::pair<physics3d::Rigidbody*, btRigidBody*>> rigidOf;
    std::vector<Moving> moving;
    std::vector<std::pair<int, int>> found, last;
};

struct Level {
    Level() {
        showcase::PrepareEngine(engine, "scenes/level.json");
        host.Frames(2);
        host.Press({540, 900});
        host.Frames(1);
        runner = engine.FindObjectOfType<runner::PlayerControllerScript>();
        while (runner->transform().position().z < 5.0f && engine.time().time() < 60) {
            host.Frames(1);
        }
        container = &runner->PlayerContainer.Get()->transform();
    }
    // The runner one step further down the stretch, swaying across the lanes.
    void Move() {
        auto& at = runner->transform().localPosition;
        at.z += kSpeed * kStep;
        if (at.z > 45) {
            at.z = 5;
        }
        container->localPosition.x = 2.7f * std::sin(at.z * 0.3f);
    }

    log::Logger quiet;
    log::ScopedLogger scope{quiet};
    engine::Engine engine{{.randomSeed = 1}};
    host::HeadlessHost host{engine};
    runner::PlayerControllerScript* runner = nullptr;
    engine::Transform* container = nullptr;
};

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void BM_LevelPhysicsOursAgainstRawBullet(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "vornik-runner-physics-bench";
    ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
    scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
    {
        Level level;
        physics3d::PhysicsWorld& ours = physics3d::Physics(level.engine);
        RawWorld plain(level.engine);
        RawWorld still(level.engine);
        if (plain.dynamicBodies > 0) {
            state.SkipWithError("the stretch was to have no dynamic body");
        }
        // What each side's timed part does; each is timed on its own.
        double seconds[3] = {0, 0, 0};
        auto run = [&](int side) {
            switch (side) {
                case 0:
                    ours.Step(kStep);
                    ours.DeliverContacts();
                    break;
                case 1:
                    plain.Step();
                    break;
                default:
                    still.Step();
            }
        };
        // All settle into the stretch before anything counts.
        for (int i = 0; i < 50; ++i) {
            level.Move();
            for (int side = 0; side < 3; ++side) {
                run(side);
            }
            if (i == 0) {
                still.KeepOnlyMoving(level.runner->object());
            }
        }
        // The three in every order in turn, so none is always first after the move.
        static constexpr int kOrders[6][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0},
                                              {0, 2, 1}, {2, 0, 1}, {1, 0, 2}};
        int turn = 0;
        for (auto _ : state) {
            level.Move();
            for (const int side : kOrders[turn]) {
                const auto start = Clock::now();
                run(side);
                seconds[side] += Seconds(start);
            }
            turn = (turn + 1) % 6;
        }
        const double steps = static_cast<double>(state.iterations());
        state.counters["ours_us"] = 1e6 * seconds[0] / steps;
        state.counters["raw_us"] = 1e6 * seconds[1] / steps;
        state.counters["raw_still_asleep_us"] = 1e6 * seconds[2] / steps;
        state.counters["ratio"] = seconds[0] / seconds[2];
        state.counters["ratio_to_plain"] = seconds[0] / seconds[1];
        state.counters["colliders"] = static_cast<double>(ours.ColliderCount());
        state.counters["bodies"] = static_cast<double>(ours.BodyCount());
        state.counters["raw_objects"] = static_cast<double>(plain.ObjectCount());
        // The trigger pairs touching after the last step: the same on every side.
        state.counters["pairs"] = static_cast<double>(ours.OverlapCount());
        state.counters["raw_pairs"] = static_cast<double>(plain.PairCount());
        state.counters["raw_still_pairs"] = static_cast<double>(still.PairCount());
    }
    scene_data::SetAssetsFolder(std::nullopt);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelPhysicsOursAgainstRawBullet)->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
