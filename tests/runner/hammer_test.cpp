// The hammer: colour changes with their flash, matching and other pickups, growth, crystals and
// the stored count.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/physics3d/sphere_collider.h"
#include "platform/storage/key_value_store.h"
#include "runner/game_store.h"
#include "runner/hammer_collectible_script.h"
#include "tests/runner/runner_rig.h"

namespace vornik::runner::testing {
namespace {

using Hammer = RunnerRig;

// Active flags of the rig's three effect objects, in array order. The tests expect red to light
// the first and green the second, with the others off, so comparing the whole vector also catches
// an effect left on from an earlier colour.
std::vector<bool> EffectsShown(const RunnerRig& rig) {
    return {rig.effects[0]->activeSelf(), rig.effects[1]->activeSelf(),
            rig.effects[2]->activeSelf()};
}

TEST_F(Hammer, AColourChangeFlashesWhiteThenTakesTheColour) {
    Frames(1);
    ASSERT_EQ(hammer->CurrentColor, HammerColor::yellow);
    // No frame runs between this call and the checks below: the logical colour, the effect, the
    // bar and the vibration change at once, and just the hammer and body materials wait behind the
    // white flash.
    hammer->ChangeColor(HammerColor::red);
    EXPECT_EQ(hammerRenderer->material(), white);
    EXPECT_EQ(bodyMaterial->color, white->color);
    EXPECT_EQ(hammer->CurrentColor, HammerColor::red);
    EXPECT_EQ(EffectsShown(*this), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(bar->color, red->color);
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{1}));

    // At 60 frames a second, 9 frames are 0.15 s and 11 are about 0.183 s, which puts the two
    // checks on either side of the 0.17 s flash.
    Frames(9);  // 0.15 s
    EXPECT_EQ(hammerRenderer->material(), white);
    Frames(2);  // past 0.17 s
    EXPECT_EQ(hammerRenderer->material(), red);
    EXPECT_EQ(bodyMaterial->color, red->color);
    EXPECT_EQ(haptics->played.size(), 1u);
}

TEST_F(Hammer, TwoQuickChangesEndWithTheLaterColour) {
    Frames(1);
    hammer->ChangeColor(HammerColor::red);
    Frames(3);
    // Comes 0.05 s into the red flash, while red is still waiting to be applied. The 30 frames
    // that follow outlast both flashes, so a late write of red over green would show here.
    hammer->ChangeColor(HammerColor::green);
    Frames(30);
    EXPECT_EQ(hammerRenderer->material(), green);
    EXPECT_EQ(bodyMaterial->color, green->color);
    EXPECT_EQ(EffectsShown(*this), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(Hammer, AColourOutsideTheSetOnlyVibrates) {
    Frames(1);
    hammer->ChangeColor(static_cast<HammerColor>(7));
    // Twenty frames are about 0.33 s, longer than a flash, so a delayed material change would have
    // happened by the time of the checks.
    Frames(20);
    EXPECT_EQ(hammer->CurrentColor, HammerColor::yellow);
    EXPECT_EQ(hammerRenderer->material(), yellow);
    EXPECT_EQ(bodyMaterial->color, render::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{1}));
}

// Builds a collectable far behind the runner, so that the physics does not deliver a contact by
// itself. It has no collider; a test that goes through the dispatcher adds one.
HammerCollectibleScript& Collectable(engine::Engine& engine, HammerColor color) {
    engine::SceneObject& object = engine.CreateObject("Collectable");
    object.transform().localPosition = {0, 0, -100};
    object.tag = "Hammer";
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    auto& collectable = object.AddComponent<HammerCollectibleScript>();
    collectable.Color = color;
    collectable.Renderers.emplace_back(&renderer);
    return collectable;
}

TEST_F(Hammer, AMatchingHammerGrowsTheHammerAndFillsTheBar) {
    Frames(1);
    HammerCollectibleScript& same = Collectable(engine, HammerColor::yellow);
    hammer->CollectHammer(&same);
    // One pickup adds 0.01 to the scale and 0.067 to the bar. The panel's Amount follows the bar's
    // fill.
    EXPECT_EQ(hammerHead->transform().localScale, glm::vec3(1.01f));
    EXPECT_NEAR(bar->fillAmount(), 0.067f, 1e-6f);
    EXPECT_FLOAT_EQ(panel->Amount, bar->fillAmount());
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{0}));
}

TEST_F(Hammer, AHammerOfAnotherColourOnlySwitchesTheParticlesOff) {
    Frames(1);
    // Makes the yellow collectable a mismatch. The change vibrates once itself, so the record is
    // cleared to let the empty list at the end speak for the pickup alone.
    hammer->ChangeColor(HammerColor::red);
    haptics->played.clear();
    // Switched on by hand, since otherwise the check that the mismatch turns the particles off
    // would pass without anything happening.
    particles->SetActive(true);
    HammerCollectibleScript& other = Collectable(engine, HammerColor::yellow);
    // Through the dispatcher, as a contact arrives: the collectable disappears either way.
    physics3d::BoxCollider& collider = other.object().AddComponent<physics3d::BoxCollider>();
    dispatcher->OnTriggerEnter(collider);
    EXPECT_FALSE(other.Renderers[0]->enabled());
    EXPECT_TRUE(collider.enabled()) << "its collider stays";
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(hammerHead->transform().localScale, glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_TRUE(haptics->played.empty());
}

TEST_F(Hammer, FourteenHammersLeaveTheBarShortOfFullTheFifteenthFillsItAndGrowthHasNoLimit) {
    Frames(1);
    HammerCollectibleScript& same = Collectable(engine, HammerColor::yellow);
    // The same collectable can be collected repeatedly because CollectHammer is called directly.
    // 14 * 0.067 = 0.938, short of full; the fifteenth gives 1.005, which is clamped to 1 and
    // lights the bolt.
    for (int i = 0; i < 14; ++i) {
        hammer->CollectHammer(&same);
    }
    EXPECT_NEAR(bar->fillAmount(), 0.938f, 1e-5f);
    EXPECT_FALSE(bolt->activeSelf());
    hammer->CollectHammer(&same);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(bolt->activeSelf());
    for (int i = 0; i < 35; ++i) {
        hammer->CollectHammer(&same);
    }
    // 15 + 35 = 50 pickups of 0.01 each make 1.5. The tolerance allows for rounding that builds up
    // over the additions.
    EXPECT_NEAR(hammerHead->transform().localScale.x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    hammer->DefaultHammer();
    EXPECT_EQ(hammerHead->transform().localScale, glm::vec3(1.0f));
}

engine::SceneObject& Crystal(engine::Engine& engine) {
    // Out of the runner's way: the test delivers the contact itself.
    engine::SceneObject& crystal = engine.CreateObject("Crystal");
    crystal.transform().localPosition = {0, 0, -100};
    crystal.tag = "Crystal";
    crystal.AddComponent<physics3d::SphereCollider>().isTrigger = true;
    return crystal;
}

TEST_F(Hammer, ACrystalIsCountedStoredAtOnceAndDestroyed) {
    Frames(1);
    ASSERT_EQ(crystalLabel->text, "0");
    // Switched off first so that the later check proves the pickup turned the effects on.
    crystalEffects->SetActive(false);
    engine::SceneObject& crystal = Crystal(engine);
    dispatcher->OnTriggerEnter(*crystal.GetComponent<physics3d::Collider>());
    EXPECT_EQ(crystals->Amount, 1);
    EXPECT_EQ(crystalLabel->text, "1");
    // A second store opened on the same file reads what is on disk, not the values the engine's
    // own store holds in memory.
    EXPECT_EQ(storage::KeyValueStore(dataFolder / storage::KeyValueStore::kFileName)
                  .GetInt(VALUE_CrystalsKey),
              1)
        << "not on disk at once";
    EXPECT_TRUE(crystalEffects->activeSelf());
    EXPECT_EQ(haptics->played, (std::vector<std::int32_t>{0}));
    // A Ref turns null when its object is destroyed, whereas the plain reference would dangle
    // after the next frame.
    engine::Ref<engine::SceneObject> gone = &crystal;
    Frames(1);
    EXPECT_EQ(gone.Get(), nullptr);

    // A panel made later starts from the stored count.
    engine::SceneObject& hud = engine.CreateObject("LaterHud");
    // Kept inactive until CrystalAmount is assigned, so that the panel starts with its label in
    // place.
    hud.SetActive(false);
    auto& label = engine.CreateObject("Label", &hud).AddComponent<ui::Text>();
    auto& later = hud.AddComponent<CrystalsPanelScript>();
    later.CrystalAmount = &label;
    hud.SetActive(true);
    EXPECT_EQ(later.Amount, 1);
    EXPECT_EQ(label.text, "1");
}

TEST_F(Hammer, ACrystalSurvivesACrashRightAfterItIsCollected) {
    Frames(1);
    dispatcher->OnTriggerEnter(*Crystal(engine).GetComponent<physics3d::Collider>());
    ASSERT_EQ(crystals->Amount, 1);
    // The statement runs in a child process, so this process still counts one crystal. The 2 read
    // from the file below can only have been written by the child before it exited.
    EXPECT_EXIT(
        {
            dispatcher->OnTriggerEnter(*Crystal(engine).GetComponent<physics3d::Collider>());
            std::_Exit(3);  // no destructor, no flush: as a crash leaves it
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(storage::KeyValueStore(dataFolder / storage::KeyValueStore::kFileName)
                  .GetInt(VALUE_CrystalsKey),
              2);
}

}  // namespace
}  // namespace vornik::runner::testing
