// The runner's moments: each vibration of a pickup, a smash, a punch and a death comes right
// after the moment that says what caused it, with the runner's z.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/hammer_collectible_script.h"
#include "runner/runner_moments.h"
#include "tests/runner/runner_rig.h"

namespace vornik::runner::testing {
namespace {

class Moments : public RunnerRig {
  protected:
    Moments() {
        RunnerMoments::OnMoment(engine).Subscribe([this](const RunnerMoment& moment) {
            // What had been played when the moment came: its own vibration must follow it.
            seen.push_back(std::string(moment.kind) + "@" + std::to_string(haptics->played.size()));
            zs.push_back(moment.z);
        });
    }
    std::vector<std::string> seen;
    std::vector<float> zs;
};

TEST_F(Moments, EachVibratingMomentIsRaisedJustBeforeItsVibration) {
    StartRun();
    runner->transform().SetPosition({0, 0, 42});
    engine::SceneObject& other = engine.CreateObject("RedHammer");
    auto& mismatched = other.AddComponent<HammerCollectibleScript>();
    mismatched.Color = HammerColor::red;
    hammer->CollectHammer(&mismatched);  // not its colour: nothing felt, no moment
    engine::SceneObject& same = engine.CreateObject("YellowHammer");
    auto& matching = same.AddComponent<HammerCollectibleScript>();
    matching.Color = HammerColor::yellow;
    hammer->CollectHammer(&matching);
    hammer->CollectCrystal();
    controller->Stop(nullptr);
    Seconds(PlayerControllerScript::VALUE_SmashDelay + 0.02f);
    ReachBattle();
    Press(500);
    Frames(1);
    Release();
    hammer->Die();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"pickup@0", "pickup@1", "smash@2", "punch@3", "death@4"}));
    ASSERT_EQ(haptics->played.size(), 5u);
    EXPECT_FLOAT_EQ(zs.front(), 42.0f);
}

}  // namespace
}  // namespace vornik::runner::testing
