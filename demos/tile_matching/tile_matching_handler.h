#pragma once

// The match-three board of the tile-matching page. It owns every tile's record, fills and
// refills the columns, moves each piece's picture towards its tile, turns a piece's swipe report
// into a swap with a neighbour (or, for a short touch, into the armed power), destroys matched
// lines and powers' areas, and blocks user-interface input while anything travels.
//
// Tiles are (x, y) with x the ROW counted from 0 at the bottom and y the COLUMN counted from 0
// at the left; the board's first dimension is the row.
//
// One update, in this order:
//
//     1 RefreshSizes   tile size from the map's rect; pieces resized when it changed
//     2 FillTiles      columns compacted downward, the top gaps get pieces starting above the
//                      board (so a gap made in one frame is refilled in the next)
//     3 visit          rows from 0 up, within a row columns from 0 up; a piece that was travelling
//                      and is now on its tile has arrived: a user swap is judged (success, or fail
//                      and switch back) and the tile's lines are destroyed; a piece away from its
//                      tile moves towards it (switchSpeed after a user swap, moveSpeed otherwise)
//     4 input          while any piece travels the event system is off (blockAllInput), or else
//                      only the board's own controls ignore taps (its pieces and its power
//                      buttons); the first time the whole board rests, OnInitialized is raised
//
// An arrival is seen one update after the piece reached its tile. Pieces that land together are
// judged in visiting order, and the earlier ones still see the later ones as travelling, so a
// line completed by simultaneous landings is found by the piece visited last.
//
// Events (each raised only when somebody listens):
//
//     event                  | raised
//     -----------------------+------------------------------------------------------------------
//     OnPlayerPlayed         | a swipe names a direction, before the swap is tried
//     OnPlayerSwitchSuccess  | a swapped piece arrives and its tile or the tile it left matches
//     OnPlayerSwitchFail     | a swapped piece arrives and neither tile matches
//     OnDestroyPiece         | once per destroyed piece
//     OnCombo(count)         | after a matched line is destroyed; a crossing tile counts twice
//     OnUsePower(name)       | a tap while a power button is selected
//     OnInitialized          | once, the first time the whole board rests

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "demos/tile_matching/piece.h"
#include "demos/tile_matching/radio_buttons_handler.h"
#include "demos/tile_matching/tile_coordinate.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"
#include "platform/scene_data/scene_event.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_field.h"

namespace vornik::tile_matching {

class TileMatchingHandler : public scene_data::Described<TileMatchingHandler> {
  public:
    static constexpr std::string_view VALUE_BombButtonName = "Bomb";
    static constexpr std::string_view VALUE_HorizontalBombButtonName = "HorizontalLaser";
    static constexpr std::string_view VALUE_VerticalBombButtonName = "VerticalLaser";
    static constexpr std::string_view HEADER_Values = "Values";
    static constexpr std::string_view HEADER_Map = "Map";
    static constexpr std::string_view HEADER_Gameplay = "Gameplay";
    static constexpr std::string_view WARNING_NoPiecePrefab =
        "No Piece prefab set in the inspector";
    static constexpr std::string_view WARNING_NoMapRectTransform =
        "No Map RectTransform set in the inspector";
    static constexpr std::string_view WARNING_NoPowerToggle =
        "No power ButtonToggle set in the inspector";
    static constexpr std::string_view WARNING_NoCanvas =
        "No Canvas found in the Map RectTransform parent";
    // A negative row or column count cannot size a board: it is taken as 0 (no tiles).
    static constexpr std::string_view WARNING_NegativeBoardSize =
        "Negative tilesArraySize taken as 0: ";
    // Shortest line that counts as a match.
    static constexpr int VALUE_MinimumMatchingCombo = 3;
    // A release closer than tile size / this (on screen) is a tap.
    static constexpr float VALUE_PieceSensibilityScale = 2.0f;
    // Most random picks per piece when avoiding ready-made matches.
    static constexpr int DEBUG_MaxMatchTest = 20;

    // The sprite plays no part in matching: equal colours match.
    struct PieceType {
        ui::Color color{1.0f};
        ui::Sprite sprite;

        template <class D>
        static void Describe(D& d) {
            d.Field("color", &PieceType::color).Field("sprite", &PieceType::sprite);
        }
    };

    // One tile's record. Rebuilt whole when a switch or a new piece writes it; destruction clears
    // only `piece`.
    struct PieceInfo {
        engine::Ref<Piece> piece;
        // The piece was away from this tile's position at the last update.
        bool WasMoving = false;
        // Set only by a user swap: the tile the piece left.
        std::optional<TileCoordinate> lastTile;

        PieceInfo() = default;
        PieceInfo(engine::Ref<Piece> tilePiece, std::optional<TileCoordinate> leftTile)
            : piece(std::move(tilePiece)), lastTile(leftTile) {}
    };

    // Given to a piece when match avoidance gives up.
    ui::Color DEBUG_MatchingFailedColor{1.0f, 0.0f, 0.0f, 1.0f};

    // --- Scene settings -----------------------------------------------------------------
    // Values
    engine::Ref<Piece> piecePrefab;  // cloned for every new piece
    scene_data::SceneEvent<> OnInitialized;
    engine::Ref<RadioButtonsHandler> powerToggle;  // its selected button names the armed power
    // Map
    engine::Ref<ui::RectTransform> mapModel;  // pieces are made as its children
    glm::ivec2 tilesArraySize{1, 1};          // x rows, y columns
    float margin = 1.0f;                      // 0..50, canvas units per gap in the size
    // Gameplay
    std::vector<PieceType> piecesTypes;
    float swipDotSensibility = 0.2f;  // 0..0.5, direction tolerance of a swipe
    float moveSpeed = 5.0f;           // 1..1000, canvas units per second: falls and returns
    float switchSpeed = 5.0f;         // 1..1000, canvas units per second: user swaps
    // While pieces travel: true turns the event system off, so no pointer event reaches anything;
    // false leaves it on for the rest of the user interface (a board on one page of several) and
    // the board ignores the releases of touches on its pieces that began before it came to rest.
    bool blockAllInput = true;
    // Found at start-up.
    engine::Ref<ui::Canvas> parentCanvas;

    template <class D>
    static void Describe(D& d) {
        d.Field("piecePrefab", &TileMatchingHandler::piecePrefab)
            .Field("OnInitialized", &TileMatchingHandler::OnInitialized)
            .Field("powerToggle", &TileMatchingHandler::powerToggle)
            .Field("mapModel", &TileMatchingHandler::mapModel)
            .Field("tilesArraySize", &TileMatchingHandler::tilesArraySize)
            .Field("margin", &TileMatchingHandler::margin, 0.0, 50.0)
            .Field("piecesTypes", &TileMatchingHandler::piecesTypes)
            .Field("swipDotSensibility", &TileMatchingHandler::swipDotSensibility, 0.0, 0.5)
            .Field("moveSpeed", &TileMatchingHandler::moveSpeed, 1.0, 1000.0)
            .Field("switchSpeed", &TileMatchingHandler::switchSpeed, 1.0, 1000.0)
            .Field("blockAllInput", &TileMatchingHandler::blockAllInput);
    }

    // --- Events code subscribes to ------------------------------------------------------
    engine::EventSink<int> OnCombo() { return _onCombo.Sink(); }
    engine::EventSink<> OnPlayerSwitchSuccess() { return _onPlayerSwitchSuccess.Sink(); }
    engine::EventSink<> OnPlayerSwitchFail() { return _onPlayerSwitchFail.Sink(); }
    engine::EventSink<> OnPlayerPlayed() { return _onPlayerPlayed.Sink(); }
    engine::EventSink<> OnDestroyPiece() { return _onDestroyPiece.Sink(); }
    engine::EventSink<std::string> OnUsePower() { return _onUsePower.Sink(); }

    // --- The board ----------------------------------------------------------------------
    // Nothing outside the page drives the board; these are open for its tests and benchmarks.
    bool HasBoard() const { return _hasBoard; }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    // The record of a valid tile, or null.
    const PieceInfo* InfoAt(TileCoordinate tile) const;
    Piece* PieceAt(TileCoordinate tile) const;
    float TileSize() const { return _tileSize; }
    bool PiecesMoving() const { return _piecesWasMoving; }
    bool Initialized() const { return _intialized; }

    bool IsCoordValid(TileCoordinate coord) const;
    // The anchored position of the tile's centre inside the map; tiles outside the board too.
    glm::vec2 GetPositionFromTile(TileCoordinate tile) const;
    bool GetTileFromPiece(const Piece* piece, TileCoordinate& tile) const;
    void RefreshSizes();
    void FillTiles(bool avoidMatch);
    void CreatePieceToTile(TileCoordinate tilePosition, glm::vec2 instanceStartPosition,
                           bool avoidMatch);
    void SwitchPiece(TileCoordinate coord1, TileCoordinate coord2, bool userAction);
    // The lines of at least three equal colours through coord: the column's run first, then the
    // row's; a crossing tile is listed in both.
    bool CheckMatch(TileCoordinate coord, std::vector<TileCoordinate>& matchingPiecesCoord) const;
    // The run of the centre piece's colour through line[position]: backward tiles nearest first,
    // the centre, forward tiles nearest first. Travelling pieces end a run (the centre excepted).
    std::vector<TileCoordinate> FindMatch(const std::vector<TileCoordinate>& line,
                                          int position) const;

    void OnUserSwiping(Piece* piece, glm::vec2 direction);
    void DestroyPiece(TileCoordinate tile);
    void CheckToDestroyCombo(TileCoordinate coord);
    void PowerBomb(TileCoordinate coord);
    void DirectionalBomb(TileCoordinate coord, bool vertical);

    std::string TypeName() const override { return "TileMatchingHandler"; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    PieceInfo& Cell(TileCoordinate tile) {
        return _piecesOnGame[static_cast<std::size_t>(tile.x) * static_cast<std::size_t>(_columns) +
                             static_cast<std::size_t>(tile.y)];
    }
    const PieceInfo& Cell(TileCoordinate tile) const {
        return const_cast<TileMatchingHandler*>(this)->Cell(tile);
    }
    // Step 3 of an update: true when some piece is still away from its tile.
    bool MovePieces();
    void HandleArrival(TileCoordinate tile);
    bool ClonePiece(engine::Ref<Piece>& made);

    engine::Event<int> _onCombo;
    engine::Event<> _onPlayerSwitchSuccess;
    engine::Event<> _onPlayerSwitchFail;
    engine::Event<> _onPlayerPlayed;
    engine::Event<> _onDestroyPiece;
    engine::Event<std::string> _onUsePower;

    // The board, row after row; absent until start-up.
    std::vector<PieceInfo> _piecesOnGame;
    bool _hasBoard = false;
    int _rows = 0;
    int _columns = 0;
    engine::Ref<ui::EventSystem> _eventSystem;
    bool _intialized = false;
    float _tileSize = 0.0f;
    float _lastTilesSize = 0.0f;
    bool _piecesWasMoving = false;
    // The frame in which the board last came to rest; touches on pieces must begin after it.
    std::uint64_t _restFrame = 0;
};

}  // namespace vornik::tile_matching
