// A steady fixed step of the showcase's car page allocates nothing: neither our code (operator
// new) nor Box2D's (malloc, which its allocators call), once the car has driven the course once,
// so every kind of contact has happened and every buffer has grown to what it needs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "demos/interaction/car_controller.h"
#include "platform/physics2d/physics_world_2d.h"
#include "tests/apps/showcase/showcase_fixture.h"
#include "tests/fixtures/counting_new.h"

#if VORNIK_COUNTING_NEW
// Box2D allocates with malloc from its own library; these take every call of the program and
// hand it to the C library's allocator, counting.
namespace {
std::size_t mallocs = 0;
}
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
void* malloc(std::size_t size) {
    ++mallocs;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++mallocs;
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    ++mallocs;
    return __libc_realloc(memory, size);
}
void free(void* memory) {
    __libc_free(memory);
}
}
#endif

namespace vornik::showcase::testing {
namespace {

using ShowcaseCarStep = ShowcaseFixture;

TEST_F(ShowcaseCarStep, AStepOfTheCarPageAllocatesNothingOnceItsContactsHaveSettled) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
#if VORNIK_COUNTING_NEW
    // Counted from the first hook of the fixed step to the last one after the world's.
    std::size_t counted = 0, atStart = 0, steps = 0;
    bool counting = false;
    const auto total = [] { return vornik::testing::heapAllocations + mallocs; };
    engine.AddHook(engine::Hook::FixedStep, "count from",
                   [&](engine::Engine&) { atStart = total(); });
    engine.Service<physics2d::PhysicsWorld2D>();  // its hooks come between the two
    engine.AddHook(engine::Hook::AfterFixedStep, "count to", [&](engine::Engine&) {
        if (counting) {
            counted += total() - atStart;
            ++steps;
        }
    });

    Click("Previous");  // the car page
    auto* car = Find<demos::CarController>("Car");
    ASSERT_NE(car, nullptr);
    car->SetIsAccelerating(true);
    // Over the hill, the dip and the jump to the wall, stuck there until put back: a lap.
    const engine::SceneObject& body = *Object("Car");
    bool putBack = false;
    for (int frame = 0; frame < 60 * 30 && !putBack; ++frame) {
        const float before = body.transform().position().x;
        host.Frames(1);
        putBack = body.transform().position().x < before - 10;
    }
    ASSERT_TRUE(putBack) << "the car should have been put back at the start";
    counting = true;
    host.Seconds(10);
    counting = false;
    EXPECT_GT(Object("Car")->transform().position().x, 30) << "the second lap should drive on";
    EXPECT_GT(steps, 450u);
    EXPECT_EQ(counted, 0u) << "allocations in " << steps << " steps";
#endif
}

// The car page's whole frame with Accelerate held for a lap and more (the car's controller and
// haptics, the camera, the display, the physics steps): the frames that wrote nothing to the
// trace (a stiffness change reaching the phone is written there, and that allocates by design)
// allocate nothing, in our code or in Box2D's.
TEST_F(ShowcaseCarStep, AFrameOfTheCarPageWithAccelerateHeldAllocatesNothing) {
    if (!vornik::testing::kHeapCounted) {
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    }
#if VORNIK_COUNTING_NEW
    Click("Previous");  // the car page
    auto* car = Find<demos::CarController>("Car");
    ASSERT_NE(car, nullptr);
    car->SetIsAccelerating(true);
    host.Seconds(16);  // a lap: every buffer has grown to what it needs
    std::size_t allocations = 0;
    int frames = 0, left = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const std::size_t lines = TraceSize();
        const std::size_t before = vornik::testing::heapAllocations + mallocs;
        host.Frames(1);
        const std::size_t made = vornik::testing::heapAllocations + mallocs - before;
        if (TraceSize() == lines) {
            allocations += made;
            ++frames;
        } else {
            ++left;
        }
    }
    EXPECT_GT(frames, 300) << left << " frames wrote to the trace";
    EXPECT_EQ(allocations, 0u) << "over " << frames << " frames (" << left << " left out)";
#endif
}

}  // namespace
}  // namespace vornik::showcase::testing
