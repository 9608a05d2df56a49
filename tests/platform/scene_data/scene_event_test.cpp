/*
 * Binds operations of a live counter to scene events by name, raises the events and reads back the
 * counter's log of calls. The fixture builds a new engine and counter for each test, so logs start
 * empty. A refused binding makes Bind return false and can explain itself through an optional
 * message.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/scene_data/test_components.h"

namespace vornik::scene_data {
namespace {

using testing::Counter;

struct SceneEventTest : ::testing::Test {
    engine::Engine engine;
    // Needs the engine declared above it, so the order of these members matters.
    Counter& counter = engine.CreateObject("target").AddComponent<Counter>();
    const ComponentDescriptor& type = DescriptorOf<Counter>();
};

TEST_F(SceneEventTest, BindingsRunInOrderWithTheirConstantsBeforeCodeSubscribers) {
    SceneEvent<> event;
    ASSERT_TRUE(event.Bind(counter, type, "Add", Constant(4)));
    ASSERT_TRUE(event.Bind(counter, type, "Say", Constant(std::string("go"))));
    event.Subscribe([&] { counter.calls.push_back("code"); });
    event.Raise();
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Add 4", "Say go", "code"}));
    EXPECT_EQ(counter.total, 4);
}

TEST_F(SceneEventTest, WithoutAConstantTheEventsArgumentIsPassedWhenItFits) {
    SceneEvent<float> value;
    ASSERT_TRUE(value.Bind(counter, type, "Scale"));
    value.Raise(0.5f);
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Scale 0.500000"}));

    std::string message;
    SceneEvent<> bare;
    // The event carries no value and no constant is given, so an int operation has nothing to
    // receive.
    EXPECT_FALSE(bare.Bind(counter, type, "Add", std::nullopt, &message));
    EXPECT_NE(message.find("Counter.Add takes an int argument"), std::string::npos) << message;
    EXPECT_FALSE(bare.Bind(counter, type, "Add", Constant(std::string("x")), &message));
    EXPECT_FALSE(bare.Bind(counter, type, "Nope", std::nullopt, &message));
    EXPECT_EQ(message, "Counter has no operation \"Nope\"");
}

TEST_F(SceneEventTest, NothingBoundOrATargetDestroyedDoesNothing) {
    SceneEvent<int> event;
    event.Raise(1);  // nothing bound, nobody subscribed
    ASSERT_TRUE(event.Bind(counter, type, "Bump"));
    engine.Destroy(&counter.object());
    engine.Tick(0.016f);
    event.Raise(2);  // the target is gone: skipped
    // The binding stays counted after its target is gone.
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
}  // namespace vornik::scene_data
