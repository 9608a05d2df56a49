/*
 * Drives the display parts of the runner game one at a time, without scene files: the power bar,
 * the screens, the smoothing function, the camera and the moving scenery. Components are wired by
 * hand, then either called directly or reached by raising a status through GameManagerScript, and
 * frames are stepped at 60 a second to let time pass. After an object is destroyed, the listener
 * count tells whether its component has unsubscribed; one remaining listener is the resting value.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/image.h"
#include "runner/game_manager_script.h"
#include "runner/level_manager_script.h"
#include "runner/main_camera_script.h"
#include "runner/main_canvas_script.h"
#include "runner/moving_object_script.h"
#include "runner/progress_panel_script.h"
#include "runner/smooth_damp.h"
#include "tests/runner/runner_fixture.h"

namespace vornik::runner::testing {
namespace {

// A filled image, a bolt that starts hidden and the panel that controls both. The panel gets its
// references before the first frame runs.
class PowerBarTest : public RunnerFixture {
  protected:
    PowerBarTest() {
        engine::SceneObject& object = engine.CreateObject("Bar");
        bar = &object.AddComponent<ui::Image>();
        bar->type = ui::ImageType::Filled;
        bolt = &engine.CreateObject("Bolt");
        bolt->SetActive(false);
        panel = &object.AddComponent<ProgressPanelScript>();
        panel->ProgressBar = bar;
        panel->Bolt = bolt;
        Frames(1);
    }
    // Sets the image directly, past the panel, so the panel's Amount does not follow.
    void Fill(float amount) { bar->SetFillAmount(amount); }

    ui::Image* bar;
    engine::SceneObject* bolt;
    ProgressPanelScript* panel;
};

TEST_F(PowerBarTest, PickupsFillUpToFullWithTheBoltAndSmashesHalveWithoutLoweringAmount) {
    Fill(0.938f);
    // 0.938 + 0.067 = 1.005, clamped to 1. Amount takes the clamped value.
    panel->ChangeFill(0.067f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(bolt->activeSelf());
    EXPECT_FLOAT_EQ(panel->Amount, 1.0f);

    // A smash subtracts a fixed 0.5 and does not divide by two: 1 becomes 0.5 here, and further
    // down 0.567 becomes 0.067 and then 0 by clamping. Amount keeps the value of the last pickup
    // until the next one.
    panel->KillEnemies();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_FALSE(bolt->activeSelf());
    EXPECT_FLOAT_EQ(panel->Amount, 1.0f);

    panel->ChangeFill(0.067f);  // 0.567: below the bolt's threshold
    EXPECT_FALSE(bolt->activeSelf());
    EXPECT_FLOAT_EQ(panel->Amount, 0.567f);
    panel->KillEnemies();
    panel->KillEnemies();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);  // clamped at empty

    panel->ChangeColor({1, 0, 0, 1});
    EXPECT_EQ(bar->color, ui::Color(1, 0, 0, 1));
}

TEST_F(PowerBarTest, DepleteDrainsOverItsTimeAndTurnsTheBoltOffAtTheEnd) {
    Fill(0.3f);
    bolt->SetActive(true);
    panel->Deplete(1.0f);
    Frames(29);  // the drain has seen half a second of frames
    // Draining 0.3 over one second removes 0.005 a frame, so the tolerance of 0.01 covers a
    // difference of up to two frames.
    EXPECT_NEAR(bar->fillAmount(), 0.15f, 0.01f);
    EXPECT_TRUE(bolt->activeSelf());
    Frames(31);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    // The bolt gets one more frame after the bar is empty before it is checked.
    Frames(1);
    EXPECT_FALSE(bolt->activeSelf());
    EXPECT_FLOAT_EQ(panel->Amount, 0.0f);  // the scene's value; no pickup changed it
}

TEST_F(RunnerFixture, APowerBarWithoutItsBarWarnsOnceAndStillKeepsItsRules) {
    auto& panel = engine.CreateObject("Bar").AddComponent<ProgressPanelScript>();
    // The warning is already logged when AddComponent returns, before any frame. The calls that
    // follow must cope with the missing image and leave Amount at 0.
    EXPECT_TRUE(logs.Contains(log::Level::Warning, ProgressPanelScript::WARNING_NoProgressBar));
    panel.ChangeFill(0.5f);
    panel.KillEnemies();
    panel.Deplete(0.1f);
    Frames(10);
    EXPECT_FLOAT_EQ(panel.Amount, 0.0f);
}

// The level manager is created before the canvas and never assigned to it; the first test expects
// the canvas to have found it. The two end screens start hidden, as a run begins without them.
class ScreensTest : public RunnerFixture {
  protected:
    ScreensTest() {
        engine.CreateObject("Level").AddComponent<LevelManagerScript>();
        engine::SceneObject& hud = engine.CreateObject("Hud");
        start = &engine.CreateObject("Start", &hud);
        gameOver = &engine.CreateObject("GameOver", &hud);
        win = &engine.CreateObject("Win", &hud);
        ui = &engine.CreateObject("UI", &hud);
        gameOver->SetActive(false);
        win->SetActive(false);
        canvas = &hud.AddComponent<MainCanvasScript>();
        canvas->StartingScreen = start;
        canvas->GameOverScreen = gameOver;
        canvas->WinScreen = win;
        canvas->UI = ui;
    }
    engine::SceneObject *start, *gameOver, *win, *ui;
    MainCanvasScript* canvas;
};

TEST_F(ScreensTest, TheScreensFollowTheStatus) {
    EXPECT_NE(canvas->LevelManager, nullptr);
    GameManagerScript::ChangeGameStatus(engine, GameStatus::pause);
    EXPECT_TRUE(start->activeSelf());
    GameManagerScript::ChangeGameStatus(engine, GameStatus::playing);
    // Raised twice on purpose: listeners are told even when the status is unchanged, so the
    // screens must give the same result on a repeat.
    GameManagerScript::ChangeGameStatus(engine, GameStatus::playing);
    EXPECT_FALSE(start->activeSelf());
    EXPECT_TRUE(ui->activeSelf());
    GameManagerScript::ChangeGameStatus(engine, GameStatus::fail);
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(win->activeSelf());
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(ScreensTest, AWinShowsTheWinScreenAndADestroyedCanvasHearsNoMore) {
    GameManagerScript::ChangeGameStatus(engine, GameStatus::win);
    EXPECT_TRUE(win->activeSelf());
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_FALSE(ui->activeSelf());
    // Leaves one listener, the do-nothing subscriber that is there from the start, so the canvas
    // must have removed its own.
    engine.Destroy(&canvas->object());
    Frames(1);
    EXPECT_EQ(GameManagerScript::OnChangeGameStatus(engine).Count(), 1u);
}

TEST(SmoothDampTest, ReachesTheTargetWithoutOvershootForAnyFrameTime) {
    // The longest step, one second, is more than three times the smoothing time of 0.3 s; a plain
    // spring step would overshoot there.
    for (float dt : {1.0f / 120, 1.0f / 60, 1.0f / 30, 0.25f, 1.0f}) {
        SCOPED_TRACE(dt);
        glm::vec3 position{0.0f};
        // Updated by SmoothDamp and handed back on the next step, so it must start at zero for
        // every frame time.
        glm::vec3 velocity{0.0f};
        float before = 0.0f;
        for (int i = 0; i < 600; ++i) {
            position = SmoothDamp(position, {4, 0, 0}, velocity, 0.3f, dt);
            ASSERT_LE(position.x, 4.0f);
            ASSERT_GE(position.x, before);  // approaches monotonically
            before = position.x;
        }
        EXPECT_NEAR(position.x, 4.0f, 1e-3f);
    }
    // The spring's own first step from rest, by the formula.
    glm::vec3 velocity{0.0f};
    // e is the spring rate 2 / 0.3 times the frame time, about 0.111, and k approximates exp(-e),
    // about 0.895. From rest, 4 units away, the first step moves about 0.022 and leaves a velocity
    // of about 2.65.
    const float e = 2.0f / 0.3f / 60.0f;
    const float k = 1.0f / (1.0f + e + 0.48f * e * e + 0.235f * e * e * e);
    const glm::vec3 step = SmoothDamp({0, 0, 0}, {4, 0, 0}, velocity, 0.3f, 1.0f / 60);
    EXPECT_FLOAT_EQ(step.x, 4.0f - 4.0f * (1.0f + e) * k);
    EXPECT_FLOAT_EQ(velocity.x, 4.0f * (2.0f / 0.3f) * e * k);
}

TEST_F(RunnerFixture, TheCameraFollowsTheRunnersXOnlyOnceTheRunStarts) {
    engine::SceneObject& runner = engine.CreateObject("Runner");
    engine::SceneObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.transform().localPosition = {0, 6, -8};
    auto& camera = cameraObject.AddComponent<MainCameraScript>();
    camera.PlayerTransform = &runner;
    camera.Smoothness = 0.3f;
    // Moved before the run starts, so a camera that followed too early would leave its place
    // during these ten frames.
    runner.transform().localPosition = {3, 0, 40};
    Frames(10);
    EXPECT_EQ(cameraObject.transform().position(), glm::vec3(0, 6, -8));

    GameManagerScript::ChangeGameStatus(engine, GameStatus::playing);
    float before = 0.0f;
    // 180 frames are 3 s, ten times the smoothing time, enough to come within 0.001 of the runner.
    // Y and z are compared exactly because the following must not touch them.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        const glm::vec3 at = cameraObject.transform().position();
        ASSERT_LE(at.x, 3.0f);
        ASSERT_GE(at.x, before);
        ASSERT_EQ(at.y, 6.0f);
        ASSERT_EQ(at.z, -8.0f);
        before = at.x;
    }
    EXPECT_NEAR(cameraObject.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(RunnerFixture, TheEndGameMoveReachesItsPoseAndEndsTheFollowing) {
    engine::SceneObject& runner = engine.CreateObject("Runner");
    engine::SceneObject& end = engine.CreateObject("End");
    end.transform().localPosition = {10, 2, 5};
    end.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    engine::SceneObject& cameraObject = engine.CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<MainCameraScript>();
    camera.PlayerTransform = &runner;
    camera.EndGamePosition = &end;
    camera.TimeToMoveCameraEnd = 0.5f;
    GameManagerScript::ChangeGameStatus(engine, GameStatus::playing);
    Frames(1);
    // Takes the camera away from the runner at once; the move itself is spread over the frames
    // that follow.
    camera.ChangePosition();
    EXPECT_FALSE(camera.MoveWithPlayer);
    // A quarter of a second, half of the 0.5 s move. The wide range around 5 leaves the easing
    // open.
    Frames(15);
    const glm::vec3 halfway = cameraObject.transform().position();
    EXPECT_GT(halfway.x, 3.0f);
    EXPECT_LT(halfway.x, 7.0f);
    Frames(30);
    EXPECT_EQ(cameraObject.transform().position(), glm::vec3(10, 2, 5));
    // A dot product of 1 between two unit quaternions means the same orientation.
    EXPECT_NEAR(glm::dot(cameraObject.transform().rotation(), end.transform().rotation()), 1.0f,
                1e-5f);
    // Moves the runner after the end pose is reached, to show that the following does not resume.
    runner.transform().localPosition = {-5, 0, 0};
    Frames(10);
    EXPECT_EQ(cameraObject.transform().position(), glm::vec3(10, 2, 5));
}

TEST_F(RunnerFixture, SceneryMovesAgainstItsFacingFromThePlayingNotificationOn) {
    engine::SceneObject& object = engine.CreateObject("Scenery");
    auto& moving = object.AddComponent<MovingObjectScript>();
    moving.Speed = 5.0f;
    Frames(30);
    EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));

    GameManagerScript::ChangeGameStatus(engine, GameStatus::playing);
    // One second at speed 5 moves the unrotated object from 0 to -5 along z. The fail status does
    // not stop it, so another second brings it to -10; StopMoving is what halts it.
    Frames(60);
    EXPECT_NEAR(object.transform().position().z, -5.0f, 1e-4f);
    GameManagerScript::ChangeGameStatus(engine, GameStatus::fail);
    Frames(60);
    EXPECT_NEAR(object.transform().position().z, -10.0f, 1e-4f);
    moving.StopMoving();
    Frames(10);
    EXPECT_NEAR(object.transform().position().z, -10.0f, 1e-4f);

    engine.Destroy(&object);
    Frames(1);
    EXPECT_EQ(GameManagerScript::OnChangeGameStatus(engine).Count(), 1u);
}

}  // namespace
}  // namespace vornik::runner::testing
