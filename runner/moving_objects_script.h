#pragma once

// Lays a level's track on the scene's first frame: road pieces end to end along +z, with gates,
// hammer blocks, blade pieces, enemy groups, a crystal group and the finish placed on them. The
// scene's Level picks the layout; all of it is made in that one frame and never changed after.
//
// Every placement is a copy of a template at (0, height, CurrentPosition) with no rotation:
//
//     what                                       | height | cursor afterwards
//     -------------------------------------------+--------+-------------------------------
//     plain piece (MiddleRoad)                   | -3.34  | + MiddleRoad.Distance
//     blade piece (BladeRoad)                    | -3.34  | + BladeRoad.Distance
//     enemy group, finish                        | -3.34  | unchanged
//     hammer block, crystal group                | -1     | unchanged
//     gate                                       | 5      | unchanged
//
// so an object that is not a road piece shares its z with the road piece laid next. The gate,
// hammer, enemy and crystal steps each lay two plain pieces after their object. Random draws use
// the engine's Random::Range(a, b): uniform in [a, b), a when a == b.
//
// The layouts need three Gates, at least one HammerObjects and EnemyObjects entry, and every
// template they name; a step that lacks one throws (the engine logs it with this component as
// context) and the rest of the layout is not built.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/template.h"
#include "runner/hammer_color.h"
#include "runner/level_type.h"
#include "runner/road_element_script.h"

namespace vornik::runner {

class MovingObjectsScript : public scene_data::Described<MovingObjectsScript> {
  public:
    using Template = scene_data::TemplateRef<>;
    using RoadTemplate = scene_data::TemplateRef<RoadElementScript>;
    using Placed = std::vector<engine::Ref<engine::SceneObject>>;

    static constexpr float VALUE_RoadHeight = -3.34f;
    static constexpr float VALUE_PickupHeight = -1.0f;
    static constexpr float VALUE_GateHeight = 5.0f;
    static constexpr std::int32_t VALUE_NoGate = 100;

    std::vector<Template> HammerObjects;
    RoadTemplate WideRoad;  // no layout uses it
    RoadTemplate MiddleRoad;
    RoadTemplate EndRoad;  // no layout uses it
    RoadTemplate BladeRoad;
    std::vector<Template> Gates;  // entries 0, 1 and 2 are drawn from
    // What the steps placed, in order; appended to, never read by the game.
    Placed GatesPool;
    Placed MiddleRoadPool;
    Placed HammerObjectsPool;
    Placed BladeRoadPool;
    std::vector<Template> EnemyObjects;  // the last entry is never drawn
    Template FinishObject;
    std::int32_t HammerDistance = 1;  // no layout uses it
    Template GreenHammerObject;
    Template PurpleHammerObject;
    Template YellowHammerObject;
    std::int32_t BlockDistance = 1;  // no layout uses it
    Template GreenGate;
    Template PurpleGate;
    Template YellowGate;
    // World z of the next placement; 0 when the component is created.
    float CurrentPosition = 0.0f;
    // Index in Gates of the gate placed last; VALUE_NoGate before any.
    std::int32_t lastGate = VALUE_NoGate;
    LevelType Level = LevelType::tutorial0;
    Template CrystalObject;

    // Lays tutorial layout 0..3; any other value lays nothing.
    void SpawnTutorial(std::int32_t level);
    // Lays main layout 0 or 1; any other value lays nothing, not even the finish.
    void SpawnRoad(std::int32_t road);

    void SpawnGate();
    void SpawnHammers();
    void SpawnBlade();
    void SpawnEnemies();
    void SpawnCrystals();
    void SpawnFinish();
    // Have no effect.
    void SpawnBladePool() {}
    void SpawnGatePool() {}
    void SpawnEnemiesPool() {}
    void SpawnRoadPool() {}
    void SpawnHammersPool() {}

    template <class D>
    static void Describe(D& d) {
        d.Field("HammerObjects", &MovingObjectsScript::HammerObjects)
            .Field("WideRoad", &MovingObjectsScript::WideRoad)
            .Field("MiddleRoad", &MovingObjectsScript::MiddleRoad)
            .Field("EndRoad", &MovingObjectsScript::EndRoad)
            .Field("BladeRoad", &MovingObjectsScript::BladeRoad)
            .Field("Gates", &MovingObjectsScript::Gates)
            .Field("EnemyObjects", &MovingObjectsScript::EnemyObjects)
            .Field("FinishObject", &MovingObjectsScript::FinishObject)
            .Field("HammerDistance", &MovingObjectsScript::HammerDistance, 1, 20)
            .Field("GreenHammerObject", &MovingObjectsScript::GreenHammerObject)
            .Field("PurpleHammerObject", &MovingObjectsScript::PurpleHammerObject)
            .Field("YellowHammerObject", &MovingObjectsScript::YellowHammerObject)
            .Field("BlockDistance", &MovingObjectsScript::BlockDistance, 1, 20)
            .Field("GreenGate", &MovingObjectsScript::GreenGate)
            .Field("PurpleGate", &MovingObjectsScript::PurpleGate)
            .Field("YellowGate", &MovingObjectsScript::YellowGate)
            .Field("Level", &MovingObjectsScript::Level)
            .Field("CrystalObject", &MovingObjectsScript::CrystalObject)
            .Operation("SpawnTutorial", &MovingObjectsScript::SpawnTutorial)
            .Operation("SpawnRoad", &MovingObjectsScript::SpawnRoad)
            .Operation("SpawnGate", &MovingObjectsScript::SpawnGate)
            .Operation("SpawnHammers", &MovingObjectsScript::SpawnHammers)
            .Operation("SpawnBlade", &MovingObjectsScript::SpawnBlade)
            .Operation("SpawnEnemies", &MovingObjectsScript::SpawnEnemies)
            .Operation("SpawnCrystals", &MovingObjectsScript::SpawnCrystals)
            .Operation("SpawnFinish", &MovingObjectsScript::SpawnFinish);
    }

    std::string TypeName() const override { return "MovingObjectsScript"; }

  protected:
    void Start() override;

  private:
    // A copy of the template at (0, height, CurrentPosition), woken after it stands there.
    engine::SceneObject& Place(const scene_data::Template* from, float height, const char* what);
    engine::SceneObject& LayPiece();
    void LayPieces(int count, bool recorded);
    static const scene_data::Template* Entry(const std::vector<Template>& list, std::int32_t index,
                                             const char* what);
    float PieceLength(const RoadTemplate& road, const char* what) const;
    void SetHammerColor(HammerColor color);
};

}  // namespace vornik::runner
