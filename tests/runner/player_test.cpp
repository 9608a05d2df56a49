// The runner's control: steering by drag, the first press, punches at the finish, the enemy smash
// and the death.

#include <gtest/gtest.h>

#include "runner/enemies_object_script.h"
#include "runner/enemy_script.h"
#include "tests/runner/runner_rig.h"

namespace vornik::runner::testing {
namespace {

using PlayerControl = RunnerRig;

// The container's local x is where steering shows; the runner's own transform carries the forward
// motion.
float ContainerX(const RunnerRig& rig) {
    return rig.container->transform().localPosition.x;
}

TEST_F(PlayerControl, DragCarriesTheContainerTowardsASidePointByTravelOverRange) {
    // Range 100, sides at x = -3 and 3, pressed at x = 500 with the container at 0.
    struct Case {
        // Pointer x to move to, and the container x expected after one frame there.
        float to;
        float x;
    };
    // Back at the press point the direction is 0, which leaves the container where it is.
    const Case cases[] = {{450, -1.5f}, {400, -3.0f}, {300, -3.0f}, {500, -3.0f},
                          {550, 1.5f},  {600, 3.0f},  {800, 3.0f},  {475, -0.75f}};
    Frames(1);
    Press(500);
    Frames(1);
    // The order of the cases matters. 450 is 50 left of the press, half the range, so half way to
    // -3; 300 is twice the range and is clamped to -3; back at 500 the container keeps that -3.
    // The last case, 475, gives -0.75 although the container stood at 3, because the offset is
    // taken from where it was at the press.
    for (const Case& c : cases) {
        Move(c.to);
        Frames(1);
        EXPECT_FLOAT_EQ(ContainerX(*this), c.x) << "pointer at " << c.to;
    }
}

TEST_F(PlayerControl, TheFirstPressStartsTheRunAndAnchorsTheDragInTheSameFrame) {
    // An offset from the default, so that the check of StartingPosition proves it was read at the
    // press.
    container->transform().localPosition.x = 1.0f;
    Frames(2);
    EXPECT_EQ(Status(), GameStatus::pause);
    const float z = runner->transform().position().z;
    Frames(5);
    EXPECT_FLOAT_EQ(runner->transform().position().z, z) << "moved before the press";

    Press(500);
    // A single frame has to start the run and record both anchors. If the anchors came a frame
    // later, the container would not be sure to hold its place at the press.
    Frames(1);
    EXPECT_EQ(Status(), GameStatus::playing);
    EXPECT_TRUE(controller->isPlaying);
    EXPECT_TRUE(controller->running);
    EXPECT_EQ(controller->FirstTouch, glm::vec3(500, 400, 0));
    EXPECT_EQ(controller->StartingPosition, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(ContainerX(*this), 1.0f);
    Frames(60);
    // The tolerance of 0.2 allows for about one frame of running, 10 / 60 = 0.167.
    EXPECT_NEAR(runner->transform().position().z - z, 10.0f, 0.2f) << "Speed 10 for a second";
}

TEST_F(PlayerControl, ASecondPressReanchorsWhereTheContainerStands) {
    Frames(1);
    Press(500);
    Frames(1);
    Move(450);
    Frames(1);
    Release();
    Frames(1);
    ASSERT_FLOAT_EQ(ContainerX(*this), -1.5f);

    // Pressed at a different x than before: measured from the old anchor at 500, this would be a
    // full drag to the right.
    Press(700);
    Frames(1);
    EXPECT_FLOAT_EQ(ContainerX(*this), -1.5f) << "jumped at the press";
    // Half the range towards the right point: -1.5 + 0.5 * (3 + 1.5) = 0.75.
    Move(750);
    Frames(1);
    EXPECT_FLOAT_EQ(ContainerX(*this), 0.75f) << "halfway from -1.5 to the right point";
    // One unit from the press point, not on it, because a direction of 0 would leave the container
    // at 0.75. The expected place is -1.5 + 0.01 * 4.5 = -1.455.
    Move(701);
    Frames(1);
    EXPECT_NEAR(ContainerX(*this), -1.5f, 0.05f) << "back near the press point";
}

TEST_F(PlayerControl, AtTheFinishEachPressPunchesOnceAndNoneAfterTheFinalPunch) {
    Frames(1);
    Press(500);
    Frames(1);
    // Released before the battle so that the next press is a new one and not the held one from the
    // start.
    Release();
    ReachBattle();
    haptics->played.clear();
    const float full = bossBar->fillAmount();

    Press(500);
    Frames(1);
    // One punch takes 0.009 from the boss bar and vibrates once.
    EXPECT_NEAR(bossBar->fillAmount(), full - 0.009f, 1e-6f);
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{2}));
    Frames(30);  // held: no more punches
    EXPECT_EQ(haptics->played.size(), 1u);
    EXPECT_FLOAT_EQ(ContainerX(*this), 0.0f) << "steering is off at the finish";
    Release();
    Frames(1);
    Press(500);
    Frames(1);
    EXPECT_EQ(haptics->played.size(), 2u);

    controller->FinalPunch();
    EXPECT_TRUE(controller->finished);
    // Taken after FinalPunch, so a vibration of its own would not count against the presses that
    // follow.
    const std::size_t played = haptics->played.size();
    for (int i = 0; i < 3; ++i) {
        Release();
        Frames(1);
        Press(500);
        Frames(1);
    }
    EXPECT_EQ(haptics->played.size(), played);
}

// The first punch sets just "punch", which then stays set. From the second on, "punch1" and
// "punch0" take turns, starting with "punch1", and each one clears the other.
TEST_F(PlayerControl, PunchAnimationsAlternateAfterTheFirst) {
    const auto flags = [&] {
        return std::vector<bool>{animator->GetBool("punch"), animator->GetBool("punch0"),
                                 animator->GetBool("punch1")};
    };
    Frames(1);
    animations->FinishPunch();
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
    animations->FinishPunch();
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true}));
    animations->FinishPunch();
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, false}));
    animations->FinishPunch();
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true}));
}

// An enemy group of two enemies, one part each, standing ahead of the runner.
struct Group {
    // These pointers do not own anything; the engine does. Enemies are destroyed during the smash
    // test, so their pointers must not be used after that.
    EnemiesObjectScript* group;
    std::vector<EnemyScript*> enemies;
    engine::SceneObject* lightning;
};

Group MakeGroup(engine::Engine& engine) {
    // Spans the whole assembly. The scripts' fields are filled in after AddComponent, and the test
    // expects Drag and Mass to have reached the body parts as soon as this function returns.
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& object = engine.CreateObject("Enemies");
    object.tag = "Enemy";
    object.transform().localPosition = {0, 0, 30};
    Group made{&object.AddComponent<EnemiesObjectScript>(), {}, nullptr};
    made.lightning = &engine.CreateObject("Lightning", &object);
    made.lightning->SetActive(false);
    made.group->LightningEffect = made.lightning;
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& enemy = engine.CreateObject("Enemy", &object);
        enemy.transform().localPosition = {static_cast<float>(i), 0, 0};
        auto& part = engine.CreateObject("Torso", &enemy).AddComponent<physics3d::Rigidbody>();
        // Held still until the smash, which is expected to reverse both flags.
        part.isKinematic = true;
        part.useGravity = false;
        part.object().AddComponent<physics3d::BoxCollider>();
        auto& script = enemy.AddComponent<EnemyScript>();
        script.BodyTransform = &part.object();
        script.EnemyAnimator = &enemy.AddComponent<animation::Animator>();
        // Separate from the group's lightning; the smash must switch on both.
        script.Lightning = &engine.CreateObject("OwnLightning", &enemy);
        script.Lightning->SetActive(false);
        script.Drag = 0.3f;
        script.Mass = 0.5f;
        made.enemies.push_back(&script);
    }
    return made;
}

TEST_F(PlayerControl, AnEnemyGroupBreaksAfterTheSmashDelayWhileTheRunnerRunsOn) {
    Frames(1);
    Press(500);
    Frames(1);
    Release();
    Group enemies = MakeGroup(engine);
    for (EnemyScript* enemy : enemies.enemies) {
        for (const auto& part : enemy->BodyParts) {
            EXPECT_FLOAT_EQ(part->drag, 0.3f);
            EXPECT_FLOAT_EQ(part->mass, 0.5f);
        }
    }
    // Bar, hammer size and particles are all moved off their resting values, so that each reset by
    // the smash can be seen. The bar loses 0.5 and ends at 0.3.
    bar->SetFillAmount(0.8f);
    hammerHead->transform().localScale = glm::vec3(1.05f);
    particles->SetActive(true);
    Frames(1);

    // The runner keeps moving after this call, as the comparison of z shows. What changes at once
    // is the animation, from running to hitting.
    controller->Stop(enemies.group);
    Frames(1);
    EXPECT_FALSE(animator->GetBool("run"));
    EXPECT_TRUE(animator->GetBool("hit"));
    EXPECT_TRUE(animator->IsInState("Hit"));
    const float z = runner->transform().position().z;
    // With the frame before, 7 frames or about 0.117 s have passed, still short of the 0.14 s
    // delay. Three more make about 0.167 s.
    Frames(6);  // 0.1 s: nothing broken yet
    EXPECT_FALSE(enemies.lightning->activeSelf());
    EXPECT_TRUE(haptics->played.empty());
    EXPECT_GT(runner->transform().position().z, z) << "the runner stopped";

    Frames(3);  // past 0.14 s
    EXPECT_TRUE(enemies.lightning->activeSelf());
    for (EnemyScript* enemy : enemies.enemies) {
        EXPECT_FALSE(enemy->EnemyAnimator->enabled());
        EXPECT_TRUE(enemy->Lightning->activeSelf());
        EXPECT_FALSE(enemy->BodyParts[0]->isKinematic);
        EXPECT_TRUE(enemy->BodyParts[0]->useGravity);
    }
    EXPECT_NEAR(bar->fillAmount(), 0.3f, 1e-6f);
    EXPECT_FALSE(bolt->activeSelf());
    EXPECT_EQ(hammerHead->transform().localScale, glm::vec3(1.0f));
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(controller->running);

    // The hammer swing's end runs on.
    Frames(30);
    EXPECT_TRUE(animator->GetBool("run"));
    EXPECT_FALSE(animator->GetBool("hit"));
    EXPECT_TRUE(animator->IsInState("Run"));

    // Thrown out of the way, each enemy goes once its body is below -2.
    Frames(240);
    // The group's lightning is a child too and may stay, so the loop rejects just the name the
    // enemies carry.
    for (const auto& child : enemies.group->object().children()) {
        EXPECT_NE(child->name, "Enemy")
            << "an enemy stayed at y " << child->transform().position().y;
    }
    EXPECT_NE(engine.FindObjectOfType<EnemiesObjectScript>(), nullptr) << "the group stays";
}

TEST_F(PlayerControl, ABladeKillsTheRunnerAndFailsTheRun) {
    Frames(1);
    Press(500);
    Frames(1);
    Release();
    // Counts notifications instead of reading the status alone, since a second fail would leave
    // the status the same. The blade stays in the scene after the first contact.
    int fails = 0;
    GameManagerScript::OnChangeGameStatus(engine).Subscribe(
        [&](GameStatus status) { fails += status == GameStatus::fail ? 1 : 0; });
    engine::SceneObject& blade = engine.CreateObject("Blade");
    blade.tag = "Die";
    blade.AddComponent<physics3d::BoxCollider>().isTrigger = true;
    // Five units ahead at speed 10 is at most half a second away, so 40 frames cover the contact
    // and a little of what follows.
    blade.transform().localPosition = runner->transform().position() + glm::vec3(0, 0, 5);
    Frames(40);

    EXPECT_EQ(Status(), GameStatus::fail);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(controller->running);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(camera->parent(), nullptr) << "the camera stays behind";
    EXPECT_FALSE(follow->enabled());
    EXPECT_FALSE(runner->GetComponent<physics3d::BoxCollider>()->enabled());
    EXPECT_TRUE(body->isKinematic) << "the runner's own body is not part of the ragdoll";
    // The ragdoll parts change from held to falling, while the runner's own body stays kinematic.
    for (physics3d::Rigidbody* part : parts) {
        EXPECT_FALSE(part->isKinematic);
        EXPECT_TRUE(part->useGravity);
    }
    // Separates the two motions: the runner's root must stay where it died while its body parts
    // move away from it.
    const float z = runner->transform().position().z;
    Frames(30);
    EXPECT_FLOAT_EQ(runner->transform().position().z, z);
    EXPECT_GT(glm::length(parts[0]->transform().localPosition), 1.0f) << "the body flew apart";
}

}  // namespace
}  // namespace vornik::runner::testing
