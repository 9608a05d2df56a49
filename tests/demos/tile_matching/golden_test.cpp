// A seeded headless run of the whole page (board, pieces, power selector, haptics, vibration
// player on a simulated phone) pinned by its trace: every input, every board event and every
// vibrator call, line by line against golden/page_run.jsonl.
//
// After a deliberate change of behaviour, regenerate the file and review its diff:
//     VORNIK_UPDATE_GOLDEN=1 demos_tile_matching_golden_test

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "demos/tile_matching/extended_mobile_haptics_handler.h"
#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "demos/tile_matching/tile_matching_haptics.h"
#include "platform/haptic_renderer/scoped_renderer_backend.h"
#include "platform/haptic_renderer/text_asset.h"
#include "platform/host/headless_host.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/fixtures/golden_trace.h"
#include "tests/playback/fake_renderer.h"

namespace vornik::tile_matching::testing {
namespace {

const std::string kGolden = std::string(VORNIK_SOURCE_DIR) + "/tests/demos/tile_matching/golden/";

ui::RectTransform& Rect(engine::Engine& engine, const std::string& name,
                        engine::SceneObject* parent, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 position) {
    auto& rect = engine.CreateObject(name, parent).AddComponent<ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// The page built in code: an 8 × 8 board of six colours under the three power buttons. The
// board's object wakes only once every field is set, as a scene file's objects do, so the haptics
// find their power selector (the showcase's page is checked as its file lays it out in
// tests/apps/showcase/showcase_board_test.cpp).
void BuildPage(engine::Engine& engine) {
    engine::SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    canvasObject.AddComponent<ui::RectTransform>();
    engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    auto& map = Rect(engine, "Map", &canvasObject, {0.5f, 0.5f}, {800, 800}, {0, 0});

    engine::SceneObject& prefabObject = engine.CreateObject("PieceTemplate");
    prefabObject.SetActive(false);
    prefabObject.AddComponent<ui::RectTransform>();
    prefabObject.AddComponent<ui::Image>();
    auto& prefab = prefabObject.AddComponent<Piece>();

    auto& group = Rect(engine, "Powers", &canvasObject, {0.5f, 0.0f}, {600, 100}, {0, 150});
    const std::array<const char*, 3> names = {"Bomb", "HorizontalLaser", "VerticalLaser"};
    for (int i = 0; i < 3; ++i) {
        auto& rect = Rect(engine, names[static_cast<std::size_t>(i)], &group.object(), {0.5f, 0.5f},
                          {180, 100}, {-200.0f + 200.0f * static_cast<float>(i), 0});
        rect.object().AddComponent<ui::Image>();
        rect.object().AddComponent<ui::Button>();
    }
    auto& powers = group.object().AddComponent<RadioButtonsHandler>();

    std::vector<haptic_renderer::TextAssetRef> materials;
    for (const char* name : {"combo_small", "combo_medium", "combo_large", "cascade", "explosion",
                             "bomb", "laser", "select", "deselect"}) {
        materials.push_back(haptic_renderer::MakeTextAsset(name, std::string_view(name)));
    }
    auto& player = engine.CreateObject("Vibration")
                       .AddComponent<ExtendedMobileHapticsHandler>(std::move(materials));

    engine::SceneObject& boardObject = engine.CreateObject("Board");
    boardObject.SetActive(false);
    auto& board = boardObject.AddComponent<TileMatchingHandler>();
    board.piecePrefab = &prefab;
    board.mapModel = &map;
    board.powerToggle = &powers;
    board.tilesArraySize = {8, 8};
    board.margin = 0.0f;
    board.moveSpeed = 900.0f;
    board.switchSpeed = 600.0f;
    const std::array<ui::Color, 6> colours = {
        ui::Color{0.9f, 0.2f, 0.2f, 1}, ui::Color{0.2f, 0.8f, 0.3f, 1},
        ui::Color{0.2f, 0.4f, 0.9f, 1}, ui::Color{0.95f, 0.8f, 0.2f, 1},
        ui::Color{0.7f, 0.3f, 0.8f, 1}, ui::Color{0.3f, 0.8f, 0.85f, 1}};
    for (const ui::Color& colour : colours) {
        board.piecesTypes.push_back({colour, ui::Sprite::Builtin(ui::SpriteShape::Circle)});
    }
    auto& haptics = boardObject.AddComponent<TileMatchingHaptics>();
    haptics.buttonToggle = &powers;
    haptics.mobileHapticsVibration = &player;
    haptics.minMaxCombo = {3, 5};
    haptics.comboIndex = {0, 1, 2};
    haptics.explosionIndex = {3, 4};
    haptics.bombHapticsIndex = 5;
    haptics.laserHapticsIndex = 6;
    haptics.onSelectHapticsIndex = 7;
    haptics.onDeselectHapticsIndex = 8;
    boardObject.SetActive(true);
}

TEST(TileMatchingGolden, SeededRunOfThePageMatchesItsTrace) {
    // Materials in memory: material i is a flat 10 × (i + 1) amplitude lasting 0.05 × (i + 1) s,
    // so each vibrator call in the trace names its material.
    playback::testing::FakeRenderer renderer;
    const std::vector<std::string> names = {"combo_small", "combo_medium", "combo_large",
                                            "cascade",     "explosion",    "bomb",
                                            "laser",       "select",       "deselect"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const float amplitude = 10.0f * static_cast<float>(i + 1) / 255.0f;
        renderer.known[names[i]] = {.vibrationLength = 0.05f * static_cast<float>(i + 1),
                                    .vibration = [amplitude](float) { return amplitude; }};
    }
    haptic_renderer::ScopedRendererBackend scopedRenderer(renderer);

    engine::Engine engine({.randomSeed = 20261223});
    host::HeadlessHost headless(engine);
    BuildPage(engine);
    auto* board = engine.FindObjectOfType<TileMatchingHandler>();
    ASSERT_NE(board, nullptr);
    host::Trace& trace = headless.trace();
    board->OnPlayerPlayed().Subscribe([&] { trace.Write("board", {{"what", "played"}}); });
    board->OnPlayerSwitchSuccess().Subscribe([&] { trace.Write("board", {{"what", "success"}}); });
    board->OnPlayerSwitchFail().Subscribe([&] { trace.Write("board", {{"what", "fail"}}); });
    board->OnDestroyPiece().Subscribe([&] { trace.Write("board", {{"what", "destroy"}}); });
    board->OnCombo().Subscribe([&](int count) {
        trace.Write("board", {{"what", "combo"}, {"count", count}});
    });
    board->OnUsePower().Subscribe([&](const std::string& name) {
        trace.Write("board", {{"what", "power"}, {"name", name}});
    });
    board->OnInitialized.Subscribe([&] { trace.Write("board", {{"what", "initialized"}}); });

    // The board as it came to rest, top row first, one letter per colour.
    headless.Frames(240);
    for (int x = board->Rows() - 1; x >= 0; --x) {
        std::string row;
        for (int y = 0; y < board->Columns(); ++y) {
            const Piece* piece = board->PieceAt({x, y});
            char letter = '.';
            for (std::size_t k = 0; piece != nullptr && k < board->piecesTypes.size(); ++k) {
                if (piece->BaseColor() == board->piecesTypes[k].color) {
                    letter = static_cast<char>('a' + k);
                }
            }
            row += letter;
        }
        trace.Write("layout", {{"row", x}, {"pieces", row}});
    }

    const host::InputScript script = host::LoadInputScript(kGolden + "page_run.script");
    ASSERT_TRUE(script.errors.empty());
    EXPECT_EQ(headless.Run(script), 0);
    const std::string actual = trace.Text();

    vornik::testing::ExpectGoldenTrace(actual, kGolden + "page_run.jsonl");
}

}  // namespace
}  // namespace vornik::tile_matching::testing
