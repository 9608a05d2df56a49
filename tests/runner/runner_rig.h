/*
 * Builds the whole runner scene in one constructor and exposes nearly every piece of it as a
 * public member, so a test can drive a script directly and read the result from the object it
 * changes. The base fixture comes first: it registers the components and sets the data folder, and
 * its engine owns the objects that the raw pointers here refer to. The display is built before the
 * runner and the runner before the finish, and references that point forward are filled in once
 * their target exists. After construction a test queues mouse input, steps frames so the scripts
 * see it, and then checks state. StartRun and ReachBattle bundle the two longer sequences of this
 * kind.
 */
#pragma once

// The runner built in code, the way a level scene lays it out, with every reference set before
// it wakes: the runner's object (controller, hammer, a kinematic body and the gate collider), its
// sideways container with the animated body and a two-part ragdoll, the side points, the camera
// following it, the power bar, the crystal counter, the boss-battle screen, the finish with its
// boss, and a recording vibration player. Frames are stepped by hand at 1/60 s; the pointer is
// the mouse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation_file.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/physics3d/box_collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "playback/mobile_haptics_vibration.h"
#include "runner/boss_animations_script.h"
#include "runner/crystals_panel_script.h"
#include "runner/finish_battle_ui_script.h"
#include "runner/finish_score_script.h"
#include "runner/finish_script.h"
#include "runner/game_manager_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/main_camera_script.h"
#include "runner/player_animations_script.h"
#include "runner/player_controller_script.h"
#include "runner/player_trigger_script.h"
#include "runner/progress_panel_script.h"
#include "tests/runner/runner_fixture.h"

namespace vornik::runner::testing {

// Records the indices it is asked to play instead of playing them.
class RecordingVibration : public playback::MobileHapticsVibration {
  public:
    // Does not call the base method, so nothing reaches a device. Repeated indices are kept, in
    // call order.
    void PlayVibration(std::int32_t index) override { played.push_back(index); }
    // Grows for the life of the rig. A test interested in one event has to clear it or compare
    // sizes before and after.
    std::vector<std::int32_t> played;
};

// The path starts at the source tree, so the test can run from any working directory. The
// controller comes back as shared and const, and the animator given it holds the same asset.
inline std::shared_ptr<const animation::AnimatorController> AnimationAsset(const char* name) {
    return animation::LoadAnimatorController(std::string(VORNIK_SOURCE_DIR) +
                                             "/assets/animations/runner/" + name);
}

class RunnerRig : public RunnerFixture {
  public:
    using RunnerFixture::Frames;

    RunnerRig() {
        // Stays open until the constructor ends. Components are added long before their references
        // are complete: the player animations, for instance, get their animator and controller
        // only after the runner's scripts have been created.
        engine::Engine::BuildScope scope(engine);
        // The same recorder is handed to the controller and to the hammer below, so the vibrations
        // of both land in one list.
        haptics = &engine.CreateObject("Haptics").AddComponent<RecordingVibration>();

        // The display: power bar with its bolt, crystals, battle screen, score.
        engine::SceneObject& hud = engine.CreateObject("Hud");
        bar = &engine.CreateObject("Bar", &hud).AddComponent<ui::Image>();
        // A fill amount shows only on an image of the filled type, so the type is set here and on
        // both health bars too. This bar then starts empty.
        bar->type = ui::ImageType::Filled;
        bar->SetFillAmount(0.0f);
        bolt = &engine.CreateObject("Bolt", &hud);
        bolt->SetActive(false);
        panel = &hud.AddComponent<ProgressPanelScript>();
        panel->ProgressBar = bar;
        panel->Bolt = bolt;
        crystalLabel = &engine.CreateObject("CrystalAmount", &hud).AddComponent<ui::Text>();
        crystals = &hud.AddComponent<CrystalsPanelScript>();
        crystals->CrystalAmount = crystalLabel;
        battleScreen = &engine.CreateObject("BattleScreen", &hud);
        // The two health bars are children of this screen, so they stay hidden with it until the
        // screen is activated.
        battleScreen->SetActive(false);
        bossBar = &engine.CreateObject("BossHealth", battleScreen).AddComponent<ui::Image>();
        bossBar->type = ui::ImageType::Filled;
        playerBar = &engine.CreateObject("PlayerHealth", battleScreen).AddComponent<ui::Image>();
        playerBar->type = ui::ImageType::Filled;
        battle = &hud.AddComponent<FinishBattleUIScript>();
        battle->BossHealth = bossBar;
        battle->PlayerHealth = playerBar;
        battle->Screen = battleScreen;
        battle->PlayerHealthDepleteTime = 5.0f;
        scoreObject = &engine.CreateObject("ScoreObject", &hud);
        // The label sits under this object and is therefore hidden with it, while the script lives
        // on the active Hud and can run.
        scoreObject->SetActive(false);
        scoreLabel = &engine.CreateObject("Score", scoreObject).AddComponent<ui::Text>();
        score = &hud.AddComponent<FinishScoreScript>();
        score->Score = scoreLabel;
        score->ScoreObject = scoreObject;

        // The runner.
        runner = &engine.CreateObject("Runner");
        body = &runner->AddComponent<physics3d::Rigidbody>();
        // Kinematic and without gravity: the scripts move the runner, and physics neither pushes
        // it nor lets it fall.
        body->isKinematic = true;
        body->useGravity = false;
        // The width equals the distance between the side points below, 3 - (-3) = 6. The collider
        // belongs to the runner's object and not to the container, so it spans the lanes wherever
        // the body has moved sideways.
        runner->AddComponent<physics3d::BoxCollider>().size = {6, 2, 1};
        // Sideways movement applies to this child, while the runner's own object carries the
        // forward movement. Whatever must shift with the body is parented here: the model, the
        // hammer, the effects and the pickup trigger.
        container = &engine.CreateObject("Container", runner);
        left = &engine.CreateObject("LeftPoint", runner);
        left->transform().localPosition = {-3, 0, 0};
        right = &engine.CreateObject("RightPoint", runner);
        right->transform().localPosition = {3, 0, 0};
        engine::SceneObject& model = engine.CreateObject("Model", container);
        animator = &model.AddComponent<animation::Animator>();
        animator->SetController(AnimationAsset("runner.json"));
        animations = &model.AddComponent<PlayerAnimationsScript>();
        // The parts start kinematic so that the animator can pose them. Clearing the flag on a
        // part hands it to physics, which is how a test can tell that the ragdoll was released.
        for (const char* name : {"Torso", "LegL"}) {
            engine::SceneObject& part = engine.CreateObject(name, &model);
            auto& rigid = part.AddComponent<physics3d::Rigidbody>();
            rigid.isKinematic = true;
            rigid.useGravity = false;
            part.AddComponent<physics3d::BoxCollider>();
            parts.push_back(&rigid);
        }
        hammerHead = &engine.CreateObject("Hammer", container);
        particles = &engine.CreateObject("Particles", container);
        particles->SetActive(false);
        // The order matters: the hammer's red, green and yellow effects are taken from this list
        // by index 0, 1 and 2 further down. Unlike the particles, these objects start active.
        for (const char* name : {"RedEffects", "GreenEffects", "YellowEffects"}) {
            effects.push_back(&engine.CreateObject(name, container));
        }
        crystalEffects = &engine.CreateObject("CrystalEffects", container);
        explosionCentre = &engine.CreateObject("ExplosionCenter", container);
        // The pickups' collider moves sideways with the body; a body of its own keeps its
        // contacts from also reaching the runner's object.
        trigger = &engine.CreateObject("Trigger", container);
        auto& triggerBody = trigger->AddComponent<physics3d::Rigidbody>();
        triggerBody.isKinematic = true;
        triggerBody.useGravity = false;
        trigger->AddComponent<physics3d::BoxCollider>().isTrigger = true;
        dispatcher = &trigger->AddComponent<PlayerTriggerScript>();

        // A child of the runner, so it inherits the forward movement, 8 above and 10 behind. Its
        // script is given the container, because the sideways movement happens there.
        camera = &engine.CreateObject("Camera", runner);
        camera->transform().localPosition = {0, 8, -10};
        follow = &camera->AddComponent<MainCameraScript>();
        follow->PlayerTransform = container;

        controller = &runner->AddComponent<PlayerControllerScript>();
        controller->PlayerContainer = container;
        controller->LeftPoint = left;
        controller->RightPoint = right;
        controller->PlayerAnimations = animations;
        controller->ProgressPanel = panel;
        controller->Particles = particles;
        controller->Range = 100;
        // In units per second: 10 / 60 is about 0.17 units a frame. The finish at z = 500 would
        // take some 3000 frames to reach on foot, which is why ReachBattle does not run there.
        controller->Speed = 10.0f;
        controller->CameraTransform = camera;
        controller->Haptics = haptics;
        hammer = &runner->AddComponent<HammerControllerScript>();
        hammer->Player = controller;
        hammer->ProgressPanel = panel;
        hammer->Particles = particles;
        hammer->HammerTransform = hammerHead;
        hammer->RedEffects = effects[0];
        hammer->GreenEffects = effects[1];
        hammer->YellowEffects = effects[2];
        hammer->Haptics = haptics;
        hammer->CrystalEffects = crystalEffects;
        // The hammer works on the body of the object it shares with the controller.
        hammer->Body = body;
        hammer->ExplosionCenter = explosionCentre;
        // Has to come after both the hammer's object and its script exist, since it adds a
        // renderer to the one and fills the material fields of the other.
        SetUpMaterials();
        animations->PlayerAnimator = animator;
        animations->PlayerController = controller;
        dispatcher->HammerController = hammer;
        dispatcher->PlayerController = controller;

        // The finish, far ahead.
        finishObject = &engine.CreateObject("Finish");
        finishObject->tag = "Finish";
        // The children's positions are relative to this one: the boss stands at z = 510 and the
        // finish ends at z = 610 in the world.
        finishObject->transform().localPosition = {0, 0, 500};
        boss = &engine.CreateObject("Boss", finishObject);
        boss->transform().localPosition = {0, 0, 10};
        bossAnimator = &boss->AddComponent<animation::Animator>();
        bossAnimator->SetController(AnimationAsset("boss.json"));
        bossScript = &boss->AddComponent<BossAnimationsScript>();
        finishEnd = &engine.CreateObject("FinishEnd", finishObject);
        finishEnd->transform().localPosition = {0, 0, 110};
        cameraPosition = &engine.CreateObject("CameraPosition", finishObject);
        cameraPosition->transform().localPosition = {4, 6, 0};
        secondCameraPosition = &engine.CreateObject("SecondCameraPosition", finishObject);
        secondCameraPosition->transform().localPosition = {-4, 3, 2};
        blast = &engine.CreateObject("Blast", finishObject);
        // The blast and the boss effect start hidden, so a test can see them being switched on.
        // LightningPunch is left active.
        blast->SetActive(false);
        bossEffect = &engine.CreateObject("BossEffect", finishObject);
        bossEffect->SetActive(false);
        lightningPunch = &engine.CreateObject("LightningPunch", finishObject);
        finish = &finishObject->AddComponent<FinishScript>();
        finish->BossTransform = boss;
        finish->BossAnimator = bossAnimator;
        finish->FinishEnd = finishEnd;
        finish->BossEffect = bossEffect;
        finish->Blast = blast;
        finish->CameraPosition = cameraPosition;
        finish->SecondCameraPosition = secondCameraPosition;
        finish->LightningPunch = lightningPunch;
        finish->TimeToSlide = 1.0f;
        // The same object the finish refers to, so an activation by either script is visible
        // through the one pointer.
        bossScript->Blast = blast;
    }

    // Four colours the tests can tell apart; the body's material starts grey.
    void SetUpMaterials() {
        // The rig keeps its own reference to each material, so a test can compare both the
        // identity and the colour of what a renderer uses.
        red = std::make_shared<render::Material>(render::Color(1, 0, 0, 1));
        green = std::make_shared<render::Material>(render::Color(0, 1, 0, 1));
        yellow = std::make_shared<render::Material>(render::Color(1, 1, 0, 1));
        white = std::make_shared<render::Material>(render::Color(1, 1, 1, 1));
        bodyMaterial = std::make_shared<render::Material>(render::Color(0.5f, 0.5f, 0.5f, 1));
        hammerRenderer = &hammerHead->AddComponent<render::MeshRenderer>();
        // The head starts with the yellow material, so a change to red or green is visible while a
        // change to yellow is not.
        hammerRenderer->SetMaterial(yellow);
        hammer->HammerRenderer = hammerRenderer;
        hammer->HammerRedMaterial = red;
        hammer->HammerGreenMaterial = green;
        hammer->HammerYellowMaterial = yellow;
        hammer->WhiteMaterial = white;
        hammer->PlayerMaterial = bodyMaterial;
    }

    GameStatus Status() { return GameManagerScript::CurrentStatus(engine); }

    // The first press, held for a frame.
    void StartRun() {
        // One frame passes before the press, so the scripts have run once when it arrives. The
        // next frame sees the button down and the last one sees it released, three frames in all.
        Frames(1);
        Press(500);
        Frames(1);
        Release();
        Frames(1);
    }

    // Frames of 1/60 s covering at least this much game time.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }

    // The mouse, in screen pixels; seen from the next frame.
    void Press(float x, float y = 400) {
        // The position is set before the button goes down, so the press begins at this point and
        // not where the mouse was last.
        engine.input().SetMousePosition({x, y});
        engine.input().PressMouse();
    }
    // Leaves the button as it is: after Press this is a drag, after Release a plain move.
    void Move(float x, float y = 400) { engine.input().SetMousePosition({x, y}); }
    void Release() { engine.input().ReleaseMouse(); }

    // Brings the runner to the battle: it reaches the finish and the camera arrives.
    // Returns in the frame the camera arrived, when the countdown starts.
    void ReachBattle() {
        // Calls the controller directly in place of the contact with the finish, so the runner's
        // distance from it does not matter.
        controller->Finish(finish);
        // Stops at the first frame with atFinish set and gives up after 30 frames, half a second
        // of game time, so a camera that does not arrive cannot hang the test.
        for (int i = 0; i < 30 && !controller->atFinish; ++i) {
            Frames(1);
        }
        // A fatal assertion returns from this helper only. The calling test carries on unless it
        // checks HasFatalFailure itself.
        ASSERT_TRUE(controller->atFinish);
    }

    // The raw pointers from here on are borrowed from the scene. If a test destroys an object, the
    // matching pointer must not be used afterwards.
    RecordingVibration* haptics = nullptr;
    ui::Image* bar = nullptr;
    engine::SceneObject* bolt = nullptr;
    ProgressPanelScript* panel = nullptr;
    ui::Text* crystalLabel = nullptr;
    CrystalsPanelScript* crystals = nullptr;
    engine::SceneObject* battleScreen = nullptr;
    ui::Image* bossBar = nullptr;
    ui::Image* playerBar = nullptr;
    FinishBattleUIScript* battle = nullptr;
    engine::SceneObject* scoreObject = nullptr;
    ui::Text* scoreLabel = nullptr;
    FinishScoreScript* score = nullptr;
    engine::SceneObject* runner = nullptr;
    physics3d::Rigidbody* body = nullptr;
    engine::SceneObject* container = nullptr;
    engine::SceneObject* left = nullptr;
    engine::SceneObject* right = nullptr;
    animation::Animator* animator = nullptr;
    PlayerAnimationsScript* animations = nullptr;
    // Torso first, then LegL, in the order they were created.
    std::vector<physics3d::Rigidbody*> parts;
    engine::SceneObject* hammerHead = nullptr;
    engine::SceneObject* particles = nullptr;
    std::vector<engine::SceneObject*> effects;  // red, green, yellow
    engine::SceneObject* crystalEffects = nullptr;
    engine::SceneObject* explosionCentre = nullptr;
    engine::SceneObject* trigger = nullptr;
    PlayerTriggerScript* dispatcher = nullptr;
    engine::SceneObject* camera = nullptr;
    MainCameraScript* follow = nullptr;
    PlayerControllerScript* controller = nullptr;
    HammerControllerScript* hammer = nullptr;
    engine::SceneObject* finishObject = nullptr;
    engine::SceneObject* boss = nullptr;
    animation::Animator* bossAnimator = nullptr;
    BossAnimationsScript* bossScript = nullptr;
    engine::SceneObject* finishEnd = nullptr;
    engine::SceneObject* cameraPosition = nullptr;
    engine::SceneObject* secondCameraPosition = nullptr;
    engine::SceneObject* blast = nullptr;
    engine::SceneObject* bossEffect = nullptr;
    engine::SceneObject* lightningPunch = nullptr;
    FinishScript* finish = nullptr;
    render::MeshRenderer* hammerRenderer = nullptr;
    // Assigned in SetUpMaterials and shared with the hammer script and its renderer.
    MaterialRef red, green, yellow, white, bodyMaterial;
};

}  // namespace vornik::runner::testing
