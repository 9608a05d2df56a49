// The finish: the camera's move to the battle, the countdown, the boss's health, the final punch,
// the slide as far as the power bar allows, and the score markers.

#include <gtest/gtest.h>

#include "platform/physics3d/box_collider.h"
#include "runner/finish_trigger_script.h"
#include "tests/runner/runner_rig.h"

namespace vornik::runner::testing {
namespace {

class Finish : public RunnerRig {
  protected:
    // The boss on a kinematic body with a trigger collider, so that its slide touches what
    // `AddTriggerOnPath` lays out. Inside a build scope.
    void MakeBossSlideThroughTriggers() {
        auto& bossBody = boss->AddComponent<physics3d::Rigidbody>();
        bossBody.isKinematic = true;
        bossBody.useGravity = false;
        boss->AddComponent<physics3d::BoxCollider>().isTrigger = true;
    }

    // A trigger `z` along the slide path from the boss's start (which is 10 ahead of the finish).
    engine::SceneObject& AddTriggerOnPath(const char* name, float z) {
        engine::SceneObject& thing = engine.CreateObject(name, finishObject);
        thing.transform().localPosition = {0, 0, 10 + z};
        thing.AddComponent<physics3d::BoxCollider>().isTrigger = true;
        return thing;
    }

    // A run to the battle on a half bar, the final punch, and 3 s of the boss's slide: what the
    // slide touched is in `haptics->played`, the punch's own vibrations cleared.
    void SlideFromAHalfBar() {
        StartRun();
        panel->Amount = 0.5f;
        ReachBattle();
        controller->FinalPunch();
        haptics->played.clear();
        Seconds(3.0f);
    }
};

TEST_F(Finish, ReachingItStopsTheRunnerAndTakesTheCameraToTheBattleView) {
    StartRun();
    controller->Finish(finish);
    EXPECT_FALSE(controller->running);
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(controller->atFinish);
    Frames(6);  // 0.09 s and a frame
    EXPECT_TRUE(controller->atFinish);
    EXPECT_NEAR(
        glm::distance(camera->transform().position(), cameraPosition->transform().position()), 0.0f,
        1e-4f);
    EXPECT_EQ(camera->parent(), boss);
    EXPECT_TRUE(battleScreen->activeSelf());
    EXPECT_TRUE(animator->GetBool("punch")) << "the first punch is shown as the view arrives";
}

TEST_F(Finish, WithoutPressesTheCountdownKillsTheRunner) {
    StartRun();
    ReachBattle();
    ASSERT_EQ(Status(), GameStatus::playing);
    Seconds(2.5f);
    EXPECT_NEAR(playerBar->fillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(Status(), GameStatus::playing);
    Seconds(2.45f);
    EXPECT_EQ(Status(), GameStatus::playing) << "died early";
    Seconds(0.06f);
    EXPECT_EQ(Status(), GameStatus::fail);
    EXPECT_FLOAT_EQ(playerBar->fillAmount(), 0.0f);
    EXPECT_EQ(haptics->played.back(), 2);
    // Presses after the death punch nothing.
    const std::size_t played = haptics->played.size();
    const float boss = bossBar->fillAmount();
    Press(500);
    Frames(2);
    EXPECT_EQ(haptics->played.size(), played);
    EXPECT_FLOAT_EQ(bossBar->fillAmount(), boss);
}

TEST_F(Finish, PunchesDoNotRestartTheCountdown) {
    // A punch a second, too few to win: were a punch to restart the countdown, a player tapping
    // steadily could never lose.
    StartRun();
    ReachBattle();
    for (int second = 0; second < 4; ++second) {
        Press(500);
        Frames(1);
        Release();
        Seconds(1.0f - kFrame);
    }
    ASSERT_GT(haptics->played.size(), 3u);
    EXPECT_GT(bossBar->fillAmount(), 0.5f);
    EXPECT_NEAR(playerBar->fillAmount(), 0.2f, 0.02f) << "the bar kept running through the punches";
    Seconds(1.05f);
    EXPECT_EQ(Status(), GameStatus::fail);
}

TEST_F(Finish, FourteenHitsFromAFullBarWinTheBattleThirteenLeaveTheBossAtATenth) {
    StartRun();
    ReachBattle();
    for (int i = 0; i < 13; ++i) {
        battle->HitBoss();
    }
    EXPECT_NEAR(bossBar->fillAmount(), 0.103f, 1e-5f);
    EXPECT_FALSE(battle->finished);
    EXPECT_TRUE(battleScreen->activeSelf());
    battle->HitBoss();
    EXPECT_TRUE(battle->finished);
    EXPECT_FALSE(battleScreen->activeSelf());
    EXPECT_TRUE(controller->finished);
    EXPECT_TRUE(animator->GetBool("finish"));
    EXPECT_TRUE(bossAnimator->GetBool("die"));
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(bossEffect->activeSelf());
    // The countdown stopped where it was: the runner does not die later.
    const float left = playerBar->fillAmount();
    Seconds(6.0f);
    EXPECT_FLOAT_EQ(playerBar->fillAmount(), left);
    EXPECT_NE(Status(), GameStatus::fail);
    // The final camera move ended at the second pose, and ShowScreen did nothing then.
    EXPECT_NEAR(
        glm::distance(camera->transform().position(), secondCameraPosition->transform().position()),
        0.0f, 1e-3f);
    EXPECT_FALSE(battleScreen->activeSelf());
}

struct Slide {
    float amount;   // the power bar's Amount at the final punch
    float seconds;  // until the win
    float covered;  // of the path to FinishEnd
};

class FinishSlide : public RunnerRig, public ::testing::WithParamInterface<Slide> {};

TEST_P(FinishSlide, TheBossSlidesAsFarAsThePowerBarAllows) {
    const Slide c = GetParam();
    StartRun();
    panel->Amount = c.amount;
    bar->SetFillAmount(c.amount);
    ReachBattle();
    const glm::vec3 start = boss->transform().position();
    const glm::vec3 end = finishEnd->transform().position();
    const float at = engine.time().time();
    controller->FinalPunch();
    Seconds(0.5f);
    EXPECT_NEAR(bar->fillAmount(), c.amount * 0.5f, 0.03f) << "draining over a second";
    while (Status() != GameStatus::win && engine.time().time() - at < 10) {
        Frames(1);
    }
    EXPECT_EQ(Status(), GameStatus::win);
    EXPECT_NEAR(engine.time().time() - at, c.seconds, 0.05f);
    EXPECT_NEAR(glm::distance(boss->transform().position(), start) / glm::distance(end, start),
                c.covered, 0.01f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FullAndHalfBar, FinishSlide,
                         ::testing::Values(Slide{1.0f, 5.0f, 1.0f}, Slide{0.5f, 1.43f, 0.5f}));

TEST_F(Finish, AnEmptyBarWinsAtOnceWithoutMovingTheBoss) {
    StartRun();
    ReachBattle();
    panel->Amount = 0.0f;
    const glm::vec3 start = boss->transform().position();
    controller->FinalPunch();
    EXPECT_EQ(Status(), GameStatus::win);
    Frames(30);
    EXPECT_EQ(boss->transform().position(), start);
}

TEST_F(Finish, TheScoreShownIsTheLastMarkerTheBossPassed) {
    // Markers at 20, 40 and 80 along the slide path, the boss's trigger collider on a kinematic
    // body, and a half bar: the slide covers 55 of the 110.
    {
        engine::Engine::BuildScope scope(engine);
        MakeBossSlideThroughTriggers();
        for (const auto& [z, points] : {std::pair{20.0f, 10}, {40.0f, 20}, {80.0f, 50}}) {
            engine::SceneObject& marker = AddTriggerOnPath("Marker", z);
            marker.tag = "Score";
            marker.AddComponent<FinishTriggerScript>().Score = points;
        }
    }
    SlideFromAHalfBar();
    ASSERT_EQ(Status(), GameStatus::win);
    EXPECT_TRUE(scoreObject->activeSelf());
    EXPECT_EQ(scoreLabel->text, "20");
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{1, 1})) << "one per marker reached";
}

TEST_F(Finish, TheBossVibratesOnWhateverItsTriggerTouches) {
    // Along the path: an object that is no marker, and a marker without a score; neither changes
    // the score, both are felt.
    {
        engine::Engine::BuildScope scope(engine);
        MakeBossSlideThroughTriggers();
        for (const auto& [z, tag] : {std::pair{20.0f, "Untagged"}, {40.0f, "Score"}}) {
            AddTriggerOnPath("Thing", z).tag = tag;
        }
    }
    SlideFromAHalfBar();
    ASSERT_EQ(Status(), GameStatus::win);
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{1, 1}));
    EXPECT_FALSE(scoreObject->activeSelf());
}

}  // namespace
}  // namespace vornik::runner::testing
