// The runner's contacts through real physics, on a track laid from the level templates as the
// showcase loads them: a gate, a hammer block, the crystals, an enemy group and the blades, one
// after another in the centre lane, met by the runner's own colliders as it runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/showcase/showcase_engine.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/log/log.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_data/assets_folder.h"
#include "runner/crystals_panel_script.h"
#include "runner/enemies_object_script.h"
#include "runner/game_manager_script.h"
#include "runner/game_store.h"
#include "runner/hammer_collectible_script.h"
#include "runner/hammer_controller_script.h"
#include "runner/moving_objects_script.h"
#include "runner/player_controller_script.h"

namespace vornik::runner::testing {
namespace {

// Lays a short track with one piece of each kind, sends the runner down it and checks what each
// contact leaves behind: the hammer's colour, vibrations, crystal counts, smashed enemies and the
// end of the run. The constructor swaps the level's layout for this track in a scene hook, so the
// test finds it already laid. RunTo steps the host until the runner is past a piece. The checks
// keep the track's order, since the colour taken at the gate decides whether the centre hammer is
// felt.
class TrackContacts : public ::testing::Test {
  protected:
    TrackContacts() {
        ::setenv("VORNIK_DATA_DIR", data.c_str(), 1);
        // A folder left by an earlier process with the same id would bring its stored crystals
        // along, and the stored total is expected to be exactly 2.
        std::filesystem::remove_all(data);
        scene_data::SetAssetsFolder(std::string(VORNIK_SOURCE_DIR) + "/assets");
        showcase::PrepareEngine(engine, "scenes/level.json");
        // The level's own layout is replaced, before its first frame, by one piece of each kind.
        engine.AddHook(engine::Hook::SceneLoaded, "test track", [this](engine::Engine& e) {
            MovingObjectsScript* track = e.FindObjectOfType<MovingObjectsScript>();
            // A failure here leaves only the hook; the constructor goes on.
            ASSERT_NE(track, nullptr);
            track->Level = LevelType::aftertutorial;
            // Each spawn moves the position on by 20, so the pieces can be met and checked one at
            // a time.
            track->CurrentPosition = 10.0f;
            track->SpawnGate();      // z = 10
            track->SpawnHammers();   // z = 30
            track->SpawnCrystals();  // z = 50
            track->SpawnEnemies();   // z = 70
            track->SpawnBlade();     // z = 90
        });
        host.Frames(2);
    }
    ~TrackContacts() override {
        scene_data::SetAssetsFolder(std::nullopt);
        std::filesystem::remove_all(data);
    }

    template <class T>
    T& Only() {
        T* found = engine.FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Runs until the runner has passed world z (Speed 12: a twelfth of a second per unit).
    void RunTo(float z) {
        PlayerControllerScript& runner = Only<PlayerControllerScript>();
        // The cap of 2000 frames ends the loop when the runner stops short of z, so the test
        // cannot hang.
        for (int i = 0; i < 2000 && runner.transform().position().z < z; ++i) {
            host.Frames(1);
        }
    }

    std::size_t Waveforms() {
        std::size_t count = 0;
        for (const java::DeviceCall& call : host.device().Calls()) {
            count += call.member == "createWaveform" ? 1 : 0;
        }
        return count;
    }

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("vornik-runner-track-" + std::to_string(::getpid()));
    log::Logger quiet;
    // Declared before the engine, so the quiet logger is in place while the engine is made and
    // outlives it.
    log::ScopedLogger scope{quiet};
    engine::Engine engine{{.randomSeed = 7}};
    host::HeadlessHost host{engine};
};

// A tag other than Green or Red counts as yellow.
HammerColor GateColor(const engine::SceneObject& gate) {
    return gate.tag == "Green" ? HammerColor::green
           : gate.tag == "Red" ? HammerColor::red
                               : HammerColor::yellow;
}

TEST_F(TrackContacts, TheRunnerMeetsAGateAHammerCrystalsAnEnemyGroupAndTheBlades) {
    HammerControllerScript& hammer = Only<HammerControllerScript>();
    engine::SceneObject* gate = nullptr;
    for (const auto& root : engine.ActiveScene().roots()) {
        if (root->name.ends_with("Gate")) {
            gate = root.get();
        }
    }
    ASSERT_NE(gate, nullptr);
    host.Press({540, 900});
    host.Frames(1);
    host.Release();
    ASSERT_EQ(GameManagerScript::CurrentStatus(engine), GameStatus::playing);
    // Counted after the start, so that only vibrations from the contacts are compared.
    const std::size_t start = Waveforms();

    RunTo(13.0f);
    EXPECT_EQ(hammer.CurrentColor, GateColor(*gate));
    EXPECT_EQ(Waveforms(), start + 1) << "the colour change";

    RunTo(33.0f);
    HammerCollectibleScript* centre = nullptr;
    for (HammerCollectibleScript* collectable :
         engine.FindObjectsOfType<HammerCollectibleScript>()) {
        // The block has hammers in other lanes too; the runner meets the one at x = 0.
        if (std::abs(collectable->transform().position().x) < 0.1f) {
            centre = collectable;
        }
    }
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->Renderers[0]->enabled()) << "the centre hammer was not touched";
    // A touched hammer vanishes whatever its colour, but only a matching one is felt: start + 2
    // waveforms if the colours agree, start + 1 if not.
    const bool matched = centre->Color == hammer.CurrentColor;
    EXPECT_EQ(Waveforms(), start + 1 + (matched ? 1 : 0));

    RunTo(60.0f);
    EXPECT_EQ(Only<CrystalsPanelScript>().Amount, 2) << "the two crystals of the centre lane";
    EXPECT_EQ(GameStore(engine).GetInt(VALUE_CrystalsKey), 2);

    RunTo(75.0f);
    EnemiesObjectScript& enemies = Only<EnemiesObjectScript>();
    ASSERT_FALSE(enemies.Enemies.empty());
    EXPECT_TRUE(enemies.LightningEffect->activeSelf()) << "the group was not smashed";
    // No longer kinematic, the body part is left to physics.
    EXPECT_FALSE(enemies.Enemies[0]->BodyParts[0]->isKinematic);
    EXPECT_TRUE(Only<PlayerControllerScript>().running);

    RunTo(92.0f);
    host.Frames(2);
    EXPECT_EQ(GameManagerScript::CurrentStatus(engine), GameStatus::fail);
    EXPECT_FALSE(Only<PlayerControllerScript>().running);
}

}  // namespace
}  // namespace vornik::runner::testing
