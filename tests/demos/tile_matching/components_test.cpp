// The page's components as scene files name and fill them.

#include <gtest/gtest.h>

#include <string>

#include "demos/tile_matching/tile_matching_components.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "demos/tile_matching/tile_matching_haptics.h"
#include "platform/log/log.h"
#include "platform/scene_data/component_registry.h"
#include "platform/scene_data/scene_file.h"

namespace vornik::tile_matching::testing {
namespace {

// Takes the page's components through the scene-data registry: a lookup by type name, then two
// JSON scenes loaded from text and read back from the live components. In one scene the values
// have the right types but the combo range runs backwards; in the other, some values are of the
// wrong type. The constructor registers the component types with the fixture's engine, which has
// to happen before a scene can name them.
class ComponentsTest : public ::testing::Test {
  protected:
    ComponentsTest() { RegisterTileMatchingComponents(scene_data::Registry(engine)); }

    // Declared before the engine, so it is built first and destroyed last: whatever the engine
    // logs while being set up or torn down falls within the capture's lifetime.
    log::Capture capture;
    engine::Engine engine;
};

TEST_F(ComponentsTest, EveryComponentIsKnownByItsName) {
    const auto& registry = scene_data::Registry(engine);
    for (const char* name : {"Piece", "RadioButtonsHandler", "TileMatchingHandler",
                             "TileMatchingHaptics", "ExtendedMobileHapticsHandler"}) {
        const auto* descriptor = registry.Find(name);
        ASSERT_NE(descriptor, nullptr) << name;
        EXPECT_TRUE(descriptor->CanCreate()) << name;
    }
}

TEST_F(ComponentsTest, SceneValuesFillTheBoardAndTheComboTableIsValidatedOnLoad) {
    const auto result = scene_data::LoadSceneText(engine, R"({
        "objects": [{
            "id": "board", "name": "Board",
            "components": [
                {"type": "TileMatchingHandler", "fields": {
                 "tilesArraySize": [8, 6], "margin": 4, "swipDotSensibility": 0.3,
                 "moveSpeed": 900, "switchSpeed": 700,
                 "piecesTypes": [{"color": "#ff0000", "sprite": "circle"},
                                 {"color": [0, 1, 0, 1], "sprite": "sprites/tile_matching/star.png"}]}},
                {"type": "TileMatchingHaptics", "fields": {"minMaxCombo": [6, 4],
                 "comboIndex": [1, 2, 3], "explosionIndex": [4, 5]}}
            ]
        }]
    })",
                                                  "board.json");
    // Rebuilding the combo table is a warning and not an error, so the load still reports ok.
    EXPECT_TRUE(result.ok()) << ::testing::PrintToString(result.ErrorTexts());
    engine::SceneObject* object = result.Object("board");
    ASSERT_NE(object, nullptr);
    const auto* board = object->GetComponent<TileMatchingHandler>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->tilesArraySize, glm::ivec2(8, 6));
    EXPECT_FLOAT_EQ(board->margin, 4.0f);
    EXPECT_FLOAT_EQ(board->swipDotSensibility, 0.3f);
    EXPECT_FLOAT_EQ(board->moveSpeed, 900.0f);
    EXPECT_FLOAT_EQ(board->switchSpeed, 700.0f);
    // The two entries cover both ways to write a colour, hex text and a list of four numbers, and
    // both kinds of sprite, a built-in shape's name and an image path.
    ASSERT_EQ(board->piecesTypes.size(), 2u);
    EXPECT_EQ(board->piecesTypes[0].color, ui::Color(1, 0, 0, 1));
    EXPECT_EQ(board->piecesTypes[0].sprite, ui::Sprite::Builtin(ui::SpriteShape::Circle));
    EXPECT_EQ(board->piecesTypes[1].sprite.file, "sprites/tile_matching/star.png");

    const auto* haptics = object->GetComponent<TileMatchingHaptics>();
    ASSERT_NE(haptics, nullptr);
    // The range (6, 4) is upside down, so the minimum drops to the maximum. A table for (4, 4)
    // needs 4 - 4 + 1 = 1 entry; three were given, so it is replaced by a single 0, not cut down
    // to {1}.
    EXPECT_EQ(haptics->minMaxCombo, glm::ivec2(4, 4));
    EXPECT_EQ(haptics->comboIndex, std::vector<int>{0});
    // The file's entries are lost, so the author is told what the table was and became.
    EXPECT_TRUE(capture.Contains(
        log::Level::Warning,
        std::string(TileMatchingHaptics::WARNING_ComboTableRebuilt) +
            "minMaxCombo (6, 4) with 3 comboIndex entries became minMaxCombo (4, 4) with 1 "
            "comboIndex entry"))
        << ::testing::PrintToString(capture.Texts(log::Level::Warning));
    // Only the combo table is tied to the range; the explosion list keeps its entries.
    EXPECT_EQ(haptics->explosionIndex, (std::vector<int>{4, 5}));
}

TEST_F(ComponentsTest, BadValuesAreNamedAndTheRestLoads) {
    const auto result = scene_data::LoadSceneText(engine, R"({
        "objects": [{
            "id": "board", "name": "Board",
            "components": [{"type": "TileMatchingHandler", "fields": {
                "tilesArraySize": [8.5, "x"], "piecesTypes": [{"color": "#00ff00", "sprite": 3}],
                "margin": 2}}]
        }]
    })",
                                                  "bad.json");
    const std::string errors = ::testing::PrintToString(result.ErrorTexts());
    EXPECT_NE(errors.find("tilesArraySize"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sprite"), std::string::npos) << errors;
    const auto* board = result.Object("board")->GetComponent<TileMatchingHandler>();
    ASSERT_NE(board, nullptr);
    // Neither half of the bad pair is used: 8.5 is not cut to 8, and both parts read 1.
    EXPECT_EQ(board->tilesArraySize, glm::ivec2(1, 1));
    EXPECT_FLOAT_EQ(board->margin, 2.0f);
    // A bad sprite does not cost the whole entry, which stays in the list with its green.
    ASSERT_EQ(board->piecesTypes.size(), 1u);
    EXPECT_EQ(board->piecesTypes[0].color, ui::Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace vornik::tile_matching::testing
