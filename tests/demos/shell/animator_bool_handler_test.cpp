/*
 * Checks that AnimatorBoolHandler passes reads and writes of one named bool to the Animator on its
 * object, and stays silent when there is none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "demos/shell/animator_bool_handler.h"
#include "platform/animation/string_to_hash.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::demos {
namespace {

class AnimatorBoolHandlerTest : public ::testing::Test {
  protected:
    // boolID is set while the object is inactive, so the name is there when activation comes; the
    // first test then expects its hash in boolHash. Without an animator the fixture's pointer
    // stays null.
    AnimatorBoolHandler& Handler(bool withAnimator) {
        auto& object = engine.CreateObject("Door");
        object.SetActive(false);
        if (withAnimator) {
            auto controller = std::make_shared<animation::AnimatorController>();
            controller->parameters = {{"open", false}};
            animator = &object.AddComponent<animation::Animator>();
            animator->SetController(controller);
        }
        auto& handler = object.AddComponent<AnimatorBoolHandler>();
        handler.boolID = "open";
        object.SetActive(true);
        return handler;
    }
    log::Capture capture;
    engine::Engine engine;
    animation::Animator* animator = nullptr;
};

TEST_F(AnimatorBoolHandlerTest, ReadsAndWritesTheAnimatorsParameter) {
    auto& handler = Handler(true);
    EXPECT_EQ(handler.boolHash, animation::StringToHash("open"));
    EXPECT_FALSE(handler.Value());
    handler.SetValue(true);
    EXPECT_TRUE(animator->GetBool("open"));
    // Changed behind the handler's back: the next read must see false, so the handler cannot
    // answer from the true it wrote before.
    animator->SetBool("open", false);
    EXPECT_FALSE(handler.Value());
}

TEST_F(AnimatorBoolHandlerTest, WithoutAnimatorReadsFalseAndIgnoresWrites) {
    auto& handler = Handler(false);
    handler.SetValue(true);
    EXPECT_FALSE(handler.Value());
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace
}  // namespace vornik::demos
