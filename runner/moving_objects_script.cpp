/*
 * Builds the track by running fixed tables against one shared cursor, CurrentPosition. Start moves
 * the cursor one plain piece ahead and picks a table by Level; SpawnTutorial walks numbered slots,
 * SpawnRoad walks a list of steps, and both reach Place, which copies a template at the cursor.
 * Only road pieces move the cursor, so an object has to be placed before the piece it shares a
 * position with. An error thrown on the way ends the layout, and nothing here removes what was
 * already laid.
 */
#include "runner/moving_objects_script.h"

#include <array>
#include <span>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "runner/hammer_controller_script.h"

namespace vornik::runner {
namespace {

// What a tutorial slot holds. Hammer blocks and gates are placed directly; the crystal and
// enemy steps lay the pieces of their own slot and the next.
enum class Slot {
    PurpleHammer,
    YellowHammer,
    GreenHammer,
    YellowGate,
    GreenGate,
    PurpleGate,
    Crystals,
    Enemies,
    Finish
};

// Slots must rise within a table, and the slot after a crystal or enemy entry must stay free.
// SpawnTutorial compares only the next unplaced entry with the current slot, so an entry it passes
// over holds back all later ones until the track's end.
struct SlotObject {
    int slot;
    Slot what;
};

// The piece count includes the two pieces laid by each crystal or enemy entry. Tutorial 0 fills
// slots 0 to 37 and has its finish at slot 38; as the cursor starts one piece ahead, that finish
// stands at 39 times the plain piece's Distance.
struct Tutorial {
    int pieces;
    std::span<const SlotObject> objects;  // by slot; the finish stands at slot `pieces`
};

constexpr SlotObject kTutorial0[] = {
    {1, Slot::PurpleHammer}, {6, Slot::YellowGate}, {13, Slot::YellowHammer}, {19, Slot::GreenGate},
    {25, Slot::GreenHammer}, {33, Slot::Crystals},  {38, Slot::Finish}};
constexpr SlotObject kTutorial1[] = {{6, Slot::GreenHammer},   {12, Slot::GreenGate},
                                     {19, Slot::PurpleHammer}, {21, Slot::PurpleGate},
                                     {27, Slot::YellowHammer}, {35, Slot::Crystals},
                                     {40, Slot::Finish}};
constexpr SlotObject kTutorial2[] = {
    {5, Slot::GreenHammer},   {11, Slot::GreenGate}, {18, Slot::PurpleHammer}, {25, Slot::Enemies},
    {32, Slot::YellowHammer}, {40, Slot::Crystals},  {45, Slot::Finish}};
constexpr SlotObject kTutorial3[] = {
    {1, Slot::PurpleHammer}, {6, Slot::YellowGate}, {13, Slot::YellowHammer}, {15, Slot::GreenGate},
    {19, Slot::GreenHammer}, {27, Slot::Crystals},  {32, Slot::Finish}};
// The position in this array is the number given to SpawnTutorial. Start asks for 0 to 2; layout 3
// is laid only by a direct call.
constexpr std::array<Tutorial, 4> kTutorials = {Tutorial{38, kTutorial0}, Tutorial{40, kTutorial1},
                                                Tutorial{45, kTutorial2}, Tutorial{32, kTutorial3}};

// One step of a main layout; `count` is the number of pieces or of hammer steps.
enum class Step { Pieces, Gate, Hammers, Blade, Enemies, Crystals, UnrecordedPieces, Finish };
// The count is read for the two piece steps and for Hammers; other steps run once whatever it
// says. Hammers with 3 lays six plain pieces, two after each block.
struct RoadStep {
    Step step;
    int count = 1;
};

constexpr RoadStep kRoad0[] = {{Step::Pieces, 4},  {Step::Gate},      {Step::Pieces, 4},
                               {Step::Hammers, 3}, {Step::Pieces, 6}, {Step::Blade},
                               {Step::Pieces, 6},  {Step::Enemies},   {Step::Pieces, 6},
                               {Step::Hammers, 2}};
constexpr RoadStep kRoad1[] = {{Step::Pieces, 4}, {Step::Blade},     {Step::Pieces, 6},
                               {Step::Blade},     {Step::Pieces, 6}, {Step::Hammers, 3},
                               {Step::Pieces, 6}, {Step::Enemies},   {Step::Pieces, 1},
                               {Step::Hammers, 2}};
// Follows either road. Road 0 lays 40 plain pieces and one blade piece, this tail 69 and two, so
// the finish stands after 109 plain and three blade pieces.
constexpr RoadStep kCommonTail[] = {
    {Step::Pieces, 4},  {Step::Blade},     {Step::Pieces, 6},
    {Step::Enemies},    {Step::Pieces, 5}, {Step::Gate},
    {Step::Hammers, 3}, {Step::Pieces, 5}, {Step::Enemies},
    {Step::Pieces, 2},  {Step::Gate},      {Step::Hammers, 2},
    {Step::Pieces, 5},  {Step::Blade},     {Step::Pieces, 6},
    {Step::Enemies},    {Step::Pieces, 1}, {Step::Hammers, 3},
    {Step::Pieces, 4},  {Step::Crystals},  {Step::UnrecordedPieces, 3},
    {Step::Finish}};
constexpr std::array<std::span<const RoadStep>, 2> kRoads = {kRoad0, kRoad1};

}  // namespace

void MovingObjectsScript::Start() {
    lastGate = VALUE_NoGate;
    // Without a road template a layout stops at its first piece; a scene that lays nothing
    // needs none.
    if (MiddleRoad) {
        // Added to the cursor, not assigned: from 0 with a Distance of 10, the first piece lies at
        // z 10.
        CurrentPosition += MiddleRoad->Distance;
    }
    switch (Level) {
        case LevelType::tutorial0:
            // The colour is set before any laying, so it holds even if the layout stops on a
            // missing template.
            SetHammerColor(HammerColor::red);
            SpawnTutorial(0);
            break;
        case LevelType::tutorial1:
            SetHammerColor(HammerColor::yellow);
            SpawnTutorial(1);
            break;
        case LevelType::tutorial2:
            SetHammerColor(HammerColor::yellow);
            SpawnTutorial(2);
            break;
        case LevelType::level:
            SpawnRoad(0);
            break;
        case LevelType::level2:
            SpawnRoad(1);
            break;
        case LevelType::aftertutorial:
        case LevelType::level3:
        case LevelType::level4:
            break;
    }
}

void MovingObjectsScript::SpawnTutorial(std::int32_t level) {
    if (level < 0 || level >= static_cast<std::int32_t>(kTutorials.size())) {
        return;
    }
    const Tutorial& layout = kTutorials[static_cast<std::size_t>(level)];
    const auto placeDirect = [this](Slot what) {
        switch (what) {
            case Slot::PurpleHammer:
                Place(PurpleHammerObject.get(), VALUE_PickupHeight, "PurpleHammerObject");
                break;
            case Slot::YellowHammer:
                Place(YellowHammerObject.get(), VALUE_PickupHeight, "YellowHammerObject");
                break;
            case Slot::GreenHammer:
                Place(GreenHammerObject.get(), VALUE_PickupHeight, "GreenHammerObject");
                break;
            case Slot::YellowGate:
                Place(YellowGate.get(), VALUE_GateHeight, "YellowGate");
                break;
            case Slot::GreenGate:
                Place(GreenGate.get(), VALUE_GateHeight, "GreenGate");
                break;
            case Slot::PurpleGate:
                Place(PurpleGate.get(), VALUE_GateHeight, "PurpleGate");
                break;
            case Slot::Finish:
                SpawnFinish();
                break;
            case Slot::Crystals:
            case Slot::Enemies:
                break;
        }
    };
    // Pieces before the first object are recorded, the later directly laid ones are not.
    bool recording = true;
    std::size_t next = 0;
    for (int slot = 0; slot < layout.pieces; ++slot) {
        if (next < layout.objects.size() && layout.objects[next].slot == slot) {
            recording = false;
            const Slot what = layout.objects[next++].what;
            if (what == Slot::Crystals || what == Slot::Enemies) {
                what == Slot::Crystals ? SpawnCrystals() : SpawnEnemies();
                // Crystals at slot 33 lay pieces 33 and 34; this step and the loop's own increment
                // continue at slot 35.
                ++slot;  // the step laid this slot's piece and the next one
                continue;
            }
            placeDirect(what);
        }
        LayPieces(1, recording);
    }
    // Places what the loop did not reach, normally just the finish, whose slot equals the piece
    // count. Crystals or enemies left until here would be ignored by placeDirect.
    for (; next < layout.objects.size(); ++next) {
        placeDirect(layout.objects[next].what);
    }
}

void MovingObjectsScript::SpawnRoad(std::int32_t road) {
    if (road < 0 || road >= static_cast<std::int32_t>(kRoads.size())) {
        return;
    }
    // The chosen opening runs first and the common tail continues from the cursor and lastGate it
    // leaves, so the tail's first gate also differs from the opening's last.
    for (std::span<const RoadStep> steps :
         {kRoads[static_cast<std::size_t>(road)], std::span<const RoadStep>(kCommonTail)}) {
        for (const RoadStep& step : steps) {
            switch (step.step) {
                case Step::Pieces:
                    LayPieces(step.count, true);
                    break;
                case Step::UnrecordedPieces:
                    LayPieces(step.count, false);
                    break;
                case Step::Gate:
                    SpawnGate();
                    break;
                case Step::Hammers:
                    for (int i = 0; i < step.count; ++i) {
                        SpawnHammers();
                    }
                    break;
                case Step::Blade:
                    SpawnBlade();
                    break;
                case Step::Enemies:
                    SpawnEnemies();
                    break;
                case Step::Crystals:
                    SpawnCrystals();
                    break;
                case Step::Finish:
                    SpawnFinish();
                    break;
            }
        }
    }
}

void MovingObjectsScript::SpawnGate() {
    std::int32_t drawn = engine().random().Range(0, 3);
    // Redraws until the gate differs from the previous one: after gate 1, a draw of 1 is repeated
    // and 0 or 2 is kept. The first gate takes any draw, since VALUE_NoGate lies outside 0 to 2.
    while (drawn == lastGate) {
        drawn = engine().random().Range(0, 3);
    }
    lastGate = drawn;
    // Entry and Place run before the pool grows, so a failed gate leaves no empty reference
    // behind.
    GatesPool.emplace_back(&Place(Entry(Gates, drawn, "Gates"), VALUE_GateHeight, "Gates"));
    LayPieces(2, true);
}

void MovingObjectsScript::SpawnHammers() {
    // An empty list draws 0, which Entry then rejects with an error naming the list. Repeats are
    // allowed here, unlike with gates.
    const std::int32_t drawn = engine().random().Range(0, static_cast<int>(HammerObjects.size()));
    HammerObjectsPool.emplace_back(
        &Place(Entry(HammerObjects, drawn, "HammerObjects"), VALUE_PickupHeight, "HammerObjects"));
    LayPieces(2, true);
}

void MovingObjectsScript::SpawnBlade() {
    // Read before placing, so a missing template throws before anything is made. The cursor moves
    // only after the copy stands at the old position.
    const float length = PieceLength(BladeRoad, "BladeRoad");
    BladeRoadPool.emplace_back(&Place(BladeRoad.get(), VALUE_RoadHeight, "BladeRoad"));
    CurrentPosition += length;
}

void MovingObjectsScript::SpawnEnemies() {
    // One short of the list: its last template is never drawn (with one entry, index 0).
    const std::int32_t drawn =
        engine().random().Range(0, static_cast<int>(EnemyObjects.size()) - 1);
    // With three templates the draw is 0 or 1. The group is not kept in a pool, though the two
    // pieces after it are.
    Place(Entry(EnemyObjects, drawn, "EnemyObjects"), VALUE_RoadHeight, "EnemyObjects");
    LayPieces(2, true);
}

void MovingObjectsScript::SpawnCrystals() {
    Place(CrystalObject.get(), VALUE_PickupHeight, "CrystalObject");
    LayPieces(2, true);
}

void MovingObjectsScript::SpawnFinish() {
    Place(FinishObject.get(), VALUE_RoadHeight, "FinishObject");
}

engine::SceneObject& MovingObjectsScript::Place(const scene_data::Template* from, float height,
                                                const char* what) {
    // Covers both an unset template field and an unset entry inside a list, as Entry checks only
    // the index.
    if (from == nullptr) {
        throw std::runtime_error(std::string("the track stops here: ") + what + " has no template");
    }
    engine::Engine& owner = engine();
    // Held back until it stands at its place, so what it makes at creation sees that pose.
    engine::Engine::BuildScope scope(owner);
    engine::SceneObject& made = from->Instantiate(owner);
    made.transform().localPosition = {0.0f, height, CurrentPosition};
    // The quaternion is given with w first, so this is the identity and replaces any rotation the
    // template's root had.
    made.transform().localRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    return made;
}

engine::SceneObject& MovingObjectsScript::LayPiece() {
    const float length = PieceLength(MiddleRoad, "MiddleRoad");
    engine::SceneObject& piece = Place(MiddleRoad.get(), VALUE_RoadHeight, "MiddleRoad");
    CurrentPosition += length;
    return piece;
}

// Recording affects only MiddleRoadPool; placement and cursor movement are the same either way.
void MovingObjectsScript::LayPieces(int count, bool recorded) {
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& piece = LayPiece();
        if (recorded) {
            MiddleRoadPool.emplace_back(&piece);
        }
    }
}

// Turns a bad index into an error that names the list, instead of reading past its end.
const scene_data::Template* MovingObjectsScript::Entry(const std::vector<Template>& list,
                                                       std::int32_t index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw std::runtime_error(std::string("the track stops here: ") + what + " has no entry " +
                                 std::to_string(index));
    }
    return list[static_cast<std::size_t>(index)].get();
}

float MovingObjectsScript::PieceLength(const RoadTemplate& road, const char* what) const {
    if (!road) {
        throw std::runtime_error(std::string("the track stops here: ") + what + " has no template");
    }
    return road->Distance;
}

// Without a hammer controller in the scene the colour request is dropped and the layout still goes
// ahead.
void MovingObjectsScript::SetHammerColor(HammerColor color) {
    if (HammerControllerScript* hammer = engine().FindObjectOfType<HammerControllerScript>()) {
        hammer->ChangeColor(color);
    }
}

}  // namespace vornik::runner
