#pragma once

// A seeded headless board on a UI canvas: a map of 100 × 100-unit tiles centred on the screen,
// a piece template, a power selector with the three power buttons, and a recording of every
// event the board raises. Layout() recolours the pieces of a resting board from a picture of
// it, so a test can set up the exact position it needs.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/fixtures/ui_fixture.h"

namespace vornik::tile_matching::testing {

inline constexpr float kTile = 100.0f;

// Distinct colours, by the letters Layout() reads.
inline const std::array<ui::Color, 6> kColors = {
    ui::Color{0.9f, 0.2f, 0.2f, 1.0f}, ui::Color{0.2f, 0.8f, 0.3f, 1.0f},
    ui::Color{0.2f, 0.4f, 0.9f, 1.0f}, ui::Color{0.95f, 0.8f, 0.2f, 1.0f},
    ui::Color{0.7f, 0.3f, 0.8f, 1.0f}, ui::Color{0.3f, 0.8f, 0.85f, 1.0f}};

struct BoardOptions {
    int rows = 8;
    int columns = 8;
    int types = 4;
    std::uint64_t seed = 1;
    float speed = 1000.0f;  // both moveSpeed and switchSpeed
    bool powers = true;
};

class BoardFixture : public vornik::testing::UiFixture {
  protected:
    void MakeBoard(const BoardOptions& options = {}) {
        engine.random().Seed(options.seed);
        map = &AddRect("Map", {0.5f, 0.5f}, {0.5f, 0.5f},
                       {kTile * static_cast<float>(options.columns),
                        kTile * static_cast<float>(options.rows)});

        // The template: switched off, outside the canvas.
        engine::SceneObject& prefabObject = engine.CreateObject("Piece");
        prefabObject.SetActive(false);
        prefabObject.AddComponent<ui::RectTransform>();
        prefabObject.AddComponent<ui::Image>();
        prefab = &prefabObject.AddComponent<Piece>();

        if (options.powers) {
            auto& group = AddRect("Powers", {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 100}, {0, 100});
            for (int i = 0; i < 3; ++i) {
                static constexpr std::array<const char*, 3> kNames = {"Bomb", "HorizontalLaser",
                                                                      "VerticalLaser"};
                auto& rect =
                    AddImageRect(kNames[static_cast<std::size_t>(i)], {180, 100},
                                 {-200.0f + 200.0f * static_cast<float>(i), 0.0f}, &group.object());
                powerButtons[static_cast<std::size_t>(i)] =
                    &rect.object().AddComponent<ui::Button>();
            }
            powers = &group.object().AddComponent<RadioButtonsHandler>();
        }

        engine::SceneObject& boardObject = engine.CreateObject("Board");
        board = &boardObject.AddComponent<TileMatchingHandler>();
        board->piecePrefab = prefab;
        board->mapModel = map;
        board->powerToggle = powers;
        board->margin = 0.0f;
        board->tilesArraySize = {options.rows, options.columns};
        board->moveSpeed = options.speed;
        board->switchSpeed = options.speed;
        for (int i = 0; i < options.types; ++i) {
            board->piecesTypes.push_back({kColors[static_cast<std::size_t>(i)],
                                          ui::Sprite::Builtin(ui::SpriteShape::Circle)});
        }
        Record();
    }

    // Runs frames until the whole board rests (at most `limit`); false if it never did.
    bool Settle(int limit = 2000) {
        Step();
        for (int i = 0; i < limit; ++i) {
            if (!board->PiecesMoving()) {
                return true;
            }
            Step();
        }
        return false;
    }

    // Rows from the TOP of the board down, one letter per column: 'a'.. name kColors[0]...
    void Layout(const std::vector<std::string>& picture) {
        const int rows = static_cast<int>(picture.size());
        for (int line = 0; line < rows; ++line) {
            const int x = rows - 1 - line;
            for (int y = 0; y < static_cast<int>(picture[static_cast<std::size_t>(line)].size());
                 ++y) {
                Piece* piece = board->PieceAt({x, y});
                ASSERT_NE(piece, nullptr) << "no piece at " << x << ", " << y;
                const char letter =
                    picture[static_cast<std::size_t>(line)][static_cast<std::size_t>(y)];
                piece->SetBaseColor(kColors[static_cast<std::size_t>(letter - 'a')]);
            }
        }
    }

    // Screen position of a tile's centre (the map is centred on the screen).
    glm::vec2 ScreenOf(TileCoordinate tile) const {
        const glm::vec2 centre = CenterOf(*map);
        return centre + board->GetPositionFromTile(tile) * canvas->scaleFactor();
    }

    // A swipe from a tile's centre by `drag` screen pixels, through the event system.
    void Swipe(TileCoordinate tile, glm::vec2 drag) {
        const glm::vec2 from = ScreenOf(tile);
        Press(from);
        Move(from + drag);
        Release();
    }

    int Count(const std::string& event) const {
        int count = 0;
        for (const std::string& entry : events) {
            count += entry == event ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> events;
    ui::RectTransform* map = nullptr;
    Piece* prefab = nullptr;
    RadioButtonsHandler* powers = nullptr;
    std::array<ui::Button*, 3> powerButtons{};  // Bomb, HorizontalLaser, VerticalLaser
    TileMatchingHandler* board = nullptr;

  private:
    void Record() {
        board->OnPlayerPlayed().Subscribe([this] { events.push_back("played"); });
        board->OnPlayerSwitchSuccess().Subscribe([this] { events.push_back("success"); });
        board->OnPlayerSwitchFail().Subscribe([this] { events.push_back("fail"); });
        board->OnDestroyPiece().Subscribe([this] { events.push_back("destroy"); });
        board->OnCombo().Subscribe(
            [this](int count) { events.push_back("combo " + std::to_string(count)); });
        board->OnUsePower().Subscribe(
            [this](const std::string& name) { events.push_back("power " + name); });
        board->OnInitialized.Subscribe([this] { events.push_back("initialized"); });
    }
};

}  // namespace vornik::tile_matching::testing
