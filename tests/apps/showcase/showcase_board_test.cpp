// The match-three page of the showcase scene as the file lays it out: it loads cleanly, its board
// comes to rest full, and its powers are felt through the page's own player. The board's rules
// are tested with the board; this is about the page's wiring.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "demos/shell/horizontal_multi_view.h"
#include "demos/tile_matching/extended_mobile_haptics_handler.h"
#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "demos/tile_matching/tile_matching_haptics.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/apps/showcase/showcase_fixture.h"

namespace vornik::showcase {
namespace {

using tile_matching::ExtendedMobileHapticsHandler;
using tile_matching::TileMatchingHandler;
using tile_matching::TileMatchingHaptics;

// Zero-based position among the pager's views, so this is the fifth page. It has to follow the
// page order in the scene file.
constexpr int kTileMatchingPage = 4;

class ShowcaseBoard : public testing::ShowcaseFixture {
  protected:
    // The lookup runs in the constructor's body, after the base fixture has been built and after
    // the member's own nullptr initialiser, which therefore cannot overwrite the result.
    ShowcaseBoard() { board = engine.FindObjectOfType<TileMatchingHandler>(); }

    // Frames until the board first rests; false when it never does within ten seconds.
    bool SettleBoard() {
        // 600 frames are ten seconds at 60 frames a second. The board is asked before each frame,
        // so one already at rest costs no frame.
        for (int frame = 0; frame < 600 && !board->Initialized(); ++frame) {
            host.Frames(1);
        }
        return board->Initialized();
    }

    // A failed assertion in here returns from this helper only; the calling test carries on.
    void ShowThePage() {
        auto* pager = Object("Pager")->GetComponent<demos::HorizontalMultiView>();
        ASSERT_NE(pager, nullptr);
        pager->ChangeView(kTileMatchingPage);
        // Gives the page change two frames to take effect before a test presses or reads anything
        // on it.
        host.Frames(2);
    }

    // Screen pixels of a tile's centre, read from its piece as laid out.
    glm::vec2 TileCentre(tile_matching::TileCoordinate tile) {
        // An empty tile gives (-1, -1), a point outside the screen, instead of a crash on a null
        // piece.
        const tile_matching::Piece* piece = board->PieceAt(tile);
        return piece != nullptr ? piece->RectTransform()->WorldRect().center() : glm::vec2(-1);
    }

    // Null when the board has no haptics component or its reference to the player is unset.
    // MaterialName() dereferences the result unchecked, so a test has to assert it first.
    ExtendedMobileHapticsHandler* Player() {
        TileMatchingHaptics* haptics = board->GetComponent<TileMatchingHaptics>();
        return haptics != nullptr ? haptics->mobileHapticsVibration.Get() : nullptr;
    }

    // The name of the material the page's player has at `index`, or "" when it has none.
    std::string MaterialName(int index) {
        const auto& materials = Player()->Materials();
        // The sign is tested before the cast, because -1 as an unsigned number would be huge. An
        // empty entry in the list is treated like an index out of range, so a wiring mistake shows
        // as a wrong name in the comparison.
        return index >= 0 && static_cast<std::size_t>(index) < materials.size() &&
                       materials[static_cast<std::size_t>(index)]
                   ? materials[static_cast<std::size_t>(index)]->name
                   : "";
    }

    // Owned by the engine. Null if the scene holds no board, which is why tests assert it before
    // use.
    TileMatchingHandler* board = nullptr;
};

TEST_F(ShowcaseBoard, LoadsWithoutErrorsOrWarningsFromThePage) {
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(SettleBoard());
    for (const auto& line : Events("log")) {
        EXPECT_NE(line["level"], "error") << line.dump();
        // The board and its haptics warn of every missing reference and of a combo table they
        // had to rebuild.
        const std::string context = line["context"];
        if (line["level"] == "warning") {
            // Matched as substrings, so "TileMatching" also covers longer names that contain it.
            // Warnings from elsewhere in the scene are let through, while an error from anywhere
            // fails the test.
            for (const char* name : {"TileMatching", "Bomb", "Laser"}) {
                EXPECT_EQ(context.find(name), std::string::npos) << line.dump();
            }
        }
    }
    const engine::SceneObject* prefab = Object("TileMatchingPiece");
    ASSERT_NE(prefab, nullptr);
    // The prefab is a template kept in the scene itself; were it active, it would be live beside
    // the pieces made from it.
    EXPECT_FALSE(prefab->activeSelf());
    EXPECT_EQ(board->piecePrefab.Get(), prefab->GetComponent<tile_matching::Piece>());
}

TEST_F(ShowcaseBoard, ComesToRestWithSixtyFourPiecesOfSixKindsAndNoReadyMatch) {
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(SettleBoard());
    ASSERT_EQ(board->Rows(), 8);
    ASSERT_EQ(board->Columns(), 8);
    ASSERT_EQ(board->piecesTypes.size(), 6u);

    // Six kinds told apart by colour and by picture, every picture a file that is there.
    std::set<std::tuple<float, float, float, float>> colours;
    std::set<std::string> sprites;
    for (const auto& type : board->piecesTypes) {
        // Sets drop duplicates, so six entries remain below only if no two kinds share a colour or
        // a picture file.
        colours.insert({type.color.r, type.color.g, type.color.b, type.color.a});
        sprites.insert(type.sprite.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(scene_data::AssetsFolder() / type.sprite.file))
            << type.sprite.file;
    }
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(sprites.size(), 6u);

    std::set<std::size_t> kindsSeen;
    std::vector<tile_matching::TileCoordinate> matches;
    for (int x = 0; x < board->Rows(); ++x) {
        for (int y = 0; y < board->Columns(); ++y) {
            const tile_matching::Piece* piece = board->PieceAt({x, y});
            ASSERT_NE(piece, nullptr) << x << ", " << y;
            // One past the last kind means "not found yet"; the assertion after the loop catches a
            // piece whose colour belongs to no kind.
            std::size_t kind = board->piecesTypes.size();
            for (std::size_t k = 0; k < board->piecesTypes.size(); ++k) {
                if (piece->BaseColor() == board->piecesTypes[k].color) {
                    kind = k;
                }
            }
            ASSERT_LT(kind, board->piecesTypes.size()) << "no kind's colour at " << x << ", " << y;
            // The colour named the kind, so the picture has to be that same kind's: a piece with
            // one kind's colour and another's picture fails here.
            EXPECT_EQ(piece->Image()->sprite, board->piecesTypes[kind].sprite);
            kindsSeen.insert(kind);
            // Asked at each of the 64 tiles, so a run of equal pieces is caught wherever it lies.
            EXPECT_FALSE(board->CheckMatch({x, y}, matches)) << "ready match at " << x << ", " << y;
        }
    }
    EXPECT_EQ(kindsSeen.size(), 6u);

    // The board inside the page, and the page on the 1080-pixel screen.
    const ui::Rect page =
        Object("TileMatchingPage")->GetComponent<ui::RectTransform>()->WorldRect();
    const ui::Rect map = board->mapModel->WorldRect();
    // Tile {0, 0} is held to the map's low edges and {7, 7} to its high ones, with 0.01 pixel
    // allowed for float rounding. The map is then held to the page without any allowance.
    const ui::Rect first = board->PieceAt({0, 0})->RectTransform()->WorldRect();
    const ui::Rect last = board->PieceAt({7, 7})->RectTransform()->WorldRect();
    EXPECT_FLOAT_EQ(page.width, 1080.0f);
    EXPECT_GE(first.xMin(), map.xMin() - 0.01f);
    EXPECT_GE(first.yMin(), map.yMin() - 0.01f);
    EXPECT_LE(last.xMax(), map.xMax() + 0.01f);
    EXPECT_LE(last.yMax(), map.yMax() + 0.01f);
    EXPECT_GE(map.xMin(), page.xMin());
    EXPECT_LE(map.xMax(), page.xMax());
    EXPECT_GE(map.yMin(), page.yMin());
    EXPECT_LE(map.yMax(), page.yMax());
}

TEST_F(ShowcaseBoard, CombosCascadesAndPowersEachHaveAMaterialOfTheirOwn) {
    ASSERT_NE(board, nullptr);
    TileMatchingHaptics* haptics = board->GetComponent<TileMatchingHaptics>();
    ASSERT_NE(haptics, nullptr);
    ASSERT_NE(Player(), nullptr);
    // Board and haptics must watch the same toggle, or a selected power would act in one and go
    // unnoticed by the other.
    ASSERT_EQ(haptics->buttonToggle.Get(), board->powerToggle.Get());
    // The range has to cover sizes 3 to 5 before combo() is used: a minimum above 3 would make its
    // subtraction negative, and the cast would turn that into a huge index.
    ASSERT_LE(haptics->minMaxCombo.x, 3);
    ASSERT_GE(haptics->minMaxCombo.y, 5);
    ASSERT_EQ(haptics->explosionIndex.size(), 1u);
    // The table starts at the smallest combo, not at zero: with a minimum of 3, size 5 reads entry
    // 5 - 3 = 2.
    const auto combo = [&](int size) {
        return MaterialName(
            haptics->comboIndex[static_cast<std::size_t>(size - haptics->minMaxCombo.x)]);
    };
    // Compared as one list, so a failure prints all six names together and a swapped pair is easy
    // to see.
    const std::vector<std::string> feels = {combo(3),
                                            combo(4),
                                            combo(5),
                                            MaterialName(haptics->explosionIndex[0]),
                                            MaterialName(haptics->bombHapticsIndex),
                                            MaterialName(haptics->laserHapticsIndex)};
    EXPECT_EQ(feels, (std::vector<std::string>{"combo_small", "combo_medium", "combo_large",
                                               "cascade", "bomb", "laser"}));
    EXPECT_EQ(MaterialName(haptics->onSelectHapticsIndex), "select");
    EXPECT_EQ(MaterialName(haptics->onDeselectHapticsIndex), "deselect");
}

struct PowerCase {
    // Serves as the scene object's name, the press target and the name expected from the power
    // event, so the three have to agree.
    const char* button;
    tile_matching::TileCoordinate tile;
    // Both lasers take 8, the length of a full line on the 8 by 8 board.
    int destroyed;  // pieces the power takes
};

class ShowcaseBoardPower : public ShowcaseBoard, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(ShowcaseBoardPower, ATapAfterTheButtonPlaysThePowersMaterialOnThePhone) {
    const PowerCase& power = GetParam();
    ASSERT_NE(board, nullptr);
    ShowThePage();
    ASSERT_TRUE(SettleBoard());
    TileMatchingHaptics* haptics = board->GetComponent<TileMatchingHaptics>();
    // The two lasers share one material, so every button other than "Bomb" is checked against the
    // laser's.
    const int material = std::string(power.button) == "Bomb" ? haptics->bombHapticsIndex
                                                             : haptics->laserHapticsIndex;
    ExtendedMobileHapticsHandler::MaterialInfos expected;
    // Copied from the player before anything is pressed, to compare later with what reached the
    // phone.
    ASSERT_TRUE(Player()->GetMaterialInfos(material, expected));

    std::vector<std::string> used;
    // Both handlers hold references to locals of this test, so frames that can raise these events
    // may run only while the locals are in scope.
    board->OnUsePower().Subscribe([&](const std::string& name) { used.push_back(name); });
    int destroyed = 0;
    board->OnDestroyPiece().Subscribe([&] { ++destroyed; });

    ASSERT_TRUE(host.PressTarget(power.button));
    host.Frames(1);
    host.Release();
    host.Frames(3);
    // The power has to be selected before the tile is tapped; otherwise the tap would be an
    // ordinary one and the checks below would blame the wrong step.
    ASSERT_EQ(board->powerToggle->Selection(), Object(power.button)->GetComponent<ui::Button>());

    // Taken after the button's tap, so a vibration from selecting the button is not counted as the
    // power's.
    const std::size_t before = TraceSize();
    host.Press(TileCentre(power.tile));
    host.Frames(1);
    host.Release();
    // Just one frame after the release: later frames could let pieces fall and match, adding to
    // the destroyed count and to the waveforms.
    host.Frames(1);

    EXPECT_EQ(used, std::vector<std::string>{power.button});
    EXPECT_EQ(destroyed, power.destroyed);
    std::vector<nlohmann::ordered_json> waveforms;
    for (const auto& line : Events("android", before)) {
        // The default "" lets lines without a "call" key pass by instead of throwing.
        if (line.value("call", "") == "createWaveform") {
            waveforms.push_back(line);
        }
    }
    // Exactly one, so a second vibration sent on top of the power's fails as well; it also guards
    // the [0] below.
    ASSERT_EQ(waveforms.size(), 1u);
    EXPECT_EQ(waveforms[0]["timings"].get<std::vector<std::int64_t>>(), *expected.timePattern);
    EXPECT_EQ(waveforms[0]["amplitudes"].get<std::vector<std::int32_t>>(), *expected.pattern);
    EXPECT_TRUE(Player()->IsBusy());
    // A used power is retired.
    EXPECT_FALSE(Object(power.button)->GetComponent<ui::Button>()->interactable());
}

// The page shares the event system with the others: while its pieces travel (the start-up fill
// here) the power buttons select nothing and play no select vibration.
TEST_F(ShowcaseBoard, WhilePiecesTravelThePowerButtonsTakeNoTap) {
    ASSERT_NE(board, nullptr);
    ShowThePage();
    // The test means something only while the board is still filling, so the page is shown without
    // settling the board first, unlike in the power test.
    ASSERT_TRUE(board->PiecesMoving());
    const std::size_t before = TraceSize();
    // The press itself finds its target; it is the selection that must not follow.
    ASSERT_TRUE(host.PressTarget("Bomb"));
    host.Frames(1);
    host.Release();
    host.Frames(1);
    EXPECT_EQ(board->powerToggle->Selection(), nullptr);
    EXPECT_TRUE(Events("android", before).empty()) << "no select vibration";
    ASSERT_TRUE(SettleBoard());
    // The same tap on the resting board succeeds, which shows that the moving pieces, not a badly
    // wired button, stopped the first one.
    ASSERT_TRUE(host.PressTarget("Bomb"));
    host.Frames(1);
    host.Release();
    host.Frames(3);
    EXPECT_EQ(board->powerToggle->Selection(), Object("Bomb")->GetComponent<ui::Button>());
}

// The button names become the test name suffixes, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachPower, ShowcaseBoardPower,
                         ::testing::Values(PowerCase{"Bomb", {4, 4}, 5},
                                           PowerCase{"HorizontalLaser", {5, 3}, 8},
                                           PowerCase{"VerticalLaser", {2, 6}, 8}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace vornik::showcase
