// An engine made outside main, as a global: it is destroyed after the thread's own objects at
// exit, and must end as cleanly as any other (its objects' OnDestroy runs, nothing it touches is
// gone: the program is built with the address sanitizer, which fails it on such a touch).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"

namespace vornik::engine {
namespace {

bool gDestroyed = false;

class SaysGoodbye : public Component {
  protected:
    void OnDestroy() override { gDestroyed = true; }
};

// Made before the engine, so destroyed after it: checks that the engine's end ran in full.
struct CheckAtExit {
    ~CheckAtExit() {
        if (!gDestroyed) {
            std::fputs("the global engine's objects were not destroyed\n", stderr);
            std::_Exit(1);
        }
    }
} gCheckAtExit;

Engine gEngine;

TEST(GlobalEngine, RunsFramesBesideALocalEngine) {
    SceneObject& object = gEngine.CreateObject("object");
    object.AddComponent<SaysGoodbye>();
    gEngine.Tick(0.02f);
    {
        Engine local;
        local.Tick(0.02f);
    }
    gEngine.Tick(0.02f);
    EXPECT_EQ(gEngine.time().frameCount(), 2);
}

}  // namespace
}  // namespace vornik::engine
