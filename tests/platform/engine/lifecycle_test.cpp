#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace vornik::engine {
namespace {

TEST(Lifecycle, Smoke) {
    Engine engine;
    SceneObject& object = engine.CreateObject("a");
    engine.Tick(1.0f / 60);
    EXPECT_EQ(object.name, "a");
}

}  // namespace
}  // namespace vornik::engine
