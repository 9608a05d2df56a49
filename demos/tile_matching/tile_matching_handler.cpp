/*
 * Runs a match-three board by changing the tile records first and letting the pictures catch up. A
 * swap, a fall or a refill rewrites records in _piecesOnGame at once, and MovePieces then carries
 * each picture to the tile that now holds it. Landing, seen as WasMoving going from true to false,
 * is what judges swaps and destroys lines. Destruction leaves empty records, which FillTiles
 * closes on the next update, and those new falls land and are judged in turn. Start must have
 * sized the board first, because the tile lookups refuse every coordinate until _hasBoard is set.
 */
#include "demos/tile_matching/tile_matching_handler.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "demos/tile_matching/color_equality.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vornik::tile_matching {
namespace {

// Squared distance below which a piece is on its tile (about 1e-5 canvas units).
constexpr float kArrivalEpsilon = 9.99999944e-11f;

// Steps at most maxDistanceDelta along the straight line and returns target itself when it is
// within reach, so a piece ends exactly on its tile and cannot overshoot. From (0, 0) to (3, 4)
// with a step of 2 the distance is 5 and the result is (1.2, 1.6). The zero test also keeps the
// division below from dividing by zero.
glm::vec2 MoveTowards(glm::vec2 current, glm::vec2 target, float maxDistanceDelta) {
    const glm::vec2 offset = target - current;
    const float squared = glm::length2(offset);
    if (squared == 0.0f ||
        (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + offset / std::sqrt(squared) * maxDistanceDelta;
}

}  // namespace

// --- Start-up --------------------------------------------------------------------------------

void TileMatchingHandler::Start() {
    // Missing references are reported but do not stop start-up: FillTiles returns early without a
    // prefab or map, and the power toggle and canvas are tested again where they are used.
    if (!piecePrefab) {
        log::Warning(WARNING_NoPiecePrefab, Context());
    }
    if (ui::RectTransform* map = mapModel.Get()) {
        parentCanvas = map->GetComponentInParent<ui::Canvas>();
        if (!parentCanvas) {
            log::Warning(WARNING_NoCanvas, Context());
        }
    } else {
        log::Warning(WARNING_NoMapRectTransform, Context());
    }
    if (!powerToggle) {
        log::Warning(WARNING_NoPowerToggle, Context());
    }
    _eventSystem = ui::EventSystem::current(engine());

    if (tilesArraySize.x < 0 || tilesArraySize.y < 0) {
        log::Warning(std::string(WARNING_NegativeBoardSize) + "(" +
                         std::to_string(tilesArraySize.x) + ", " +
                         std::to_string(tilesArraySize.y) + ")",
                     Context());
    }
    // These clamped counts, not tilesArraySize, bound every loop and index over the records, so a
    // negative setting gives an empty vector instead of a huge size after the cast.
    _rows = std::max(tilesArraySize.x, 0);
    _columns = std::max(tilesArraySize.y, 0);
    _piecesOnGame.assign(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns),
                         PieceInfo{});
    // Must be set before FillTiles, which returns at once without a board, as IsCoordValid also
    // rejects every tile. Start measures no sizes, so while _tileSize is still 0 the first pieces
    // are placed at anchored position (0, 0) with no size; the first update sizes them and they
    // spread out from there.
    _hasBoard = true;
    FillTiles(true);
}

void TileMatchingHandler::OnDestroy() {
    // Pieces may outlive the board (they are the map's children): they must not call back.
    for (PieceInfo& info : _piecesOnGame) {
        if (Piece* piece = info.piece.Get()) {
            piece->OnSwiping().Unsubscribe(this, &TileMatchingHandler::OnUserSwiping);
        }
    }
}

// --- Geometry --------------------------------------------------------------------------------

const TileMatchingHandler::PieceInfo* TileMatchingHandler::InfoAt(TileCoordinate tile) const {
    return IsCoordValid(tile) ? &Cell(tile) : nullptr;
}

Piece* TileMatchingHandler::PieceAt(TileCoordinate tile) const {
    const PieceInfo* info = InfoAt(tile);
    return info != nullptr ? info->piece.Get() : nullptr;
}

// Guards Cell, which indexes the vector without any check. Coordinates that come from a neighbour
// or an area must pass through here first.
bool TileMatchingHandler::IsCoordValid(TileCoordinate coord) const {
    return coord.x >= 0 && coord.y >= 0 && _hasBoard && coord.x < _rows && coord.y < _columns;
}

// Column gives the horizontal position and row the vertical one, both centred on 0. With 4 columns
// of size 100, column 0 lies at 0 + 50 - 200 = -150 and column 3 at 300 + 50 - 200 = 150. Rows
// past the top simply continue upward, which FillTiles uses for starting places.
glm::vec2 TileMatchingHandler::GetPositionFromTile(TileCoordinate tile) const {
    const float ts = _tileSize;
    return {
        ts * static_cast<float>(tile.y) + ts * 0.5f - (ts * static_cast<float>(_columns)) * 0.5f,
        ts * static_cast<float>(tile.x) + ts * 0.5f - (ts * static_cast<float>(_rows)) * 0.5f};
}

bool TileMatchingHandler::GetTileFromPiece(const Piece* piece, TileCoordinate& tile) const {
    tile = {0, 0};
    // Without this test a null piece would compare equal to the first empty tile.
    if (piece == nullptr) {
        return false;
    }
    for (int x = 0; x < _rows; ++x) {
        for (int y = 0; y < _columns; ++y) {
            if (Cell({x, y}).piece.Get() == piece) {
                tile = {x, y};
                return true;
            }
        }
    }
    return false;
}

// Takes the smaller of the two fits so that the tiles stay square. With height 430, margin 10 and
// 4 rows, the height allows (430 - 50) / 4 = 95. The margin only reduces the size:
// GetPositionFromTile spaces tiles by _tileSize alone. A new size also shifts every target, so
// resting pieces start travelling again in MovePieces.
void TileMatchingHandler::RefreshSizes() {
    const ui::RectTransform* map = mapModel.Get();
    if (map == nullptr) {
        return;
    }
    const ui::Rect rect = map->rect();
    const float rows = static_cast<float>(tilesArraySize.x);
    const float columns = static_cast<float>(tilesArraySize.y);
    const float byHeight = (rect.height - margin * (rows + 1.0f)) / rows;
    const float byWidth = (rect.width - margin * (columns + 1.0f)) / columns;
    _tileSize = std::min(byHeight, byWidth);
    if (_tileSize != _lastTilesSize) {
        for (PieceInfo& info : _piecesOnGame) {
            if (Piece* piece = info.piece.Get()) {
                if (ui::RectTransform* rectTransform = piece->RectTransform()) {
                    rectTransform->SetSizeDelta({_tileSize, _tileSize});
                }
            }
        }
        _lastTilesSize = _tileSize;
    }
}

// --- Filling ---------------------------------------------------------------------------------

void TileMatchingHandler::FillTiles(bool avoidMatch) {
    if (!_hasBoard || !mapModel || !piecePrefab) {
        return;
    }
    std::vector<TileCoordinate> toFill;  // stays unallocated in frames without gaps
    for (int y = 0; y < _columns; ++y) {
        toFill.clear();
        for (int x = 0; x < _rows; ++x) {
            if (Cell({x, y}).piece) {
                continue;
            }
            bool found = false;
            for (int n = x + 1; n < _rows; ++n) {
                if (Cell({n, y}).piece) {
                    // Passing false leaves lastTile empty, so the piece falls at moveSpeed and its
                    // landing is not judged as a swap.
                    SwitchPiece({n, y}, {x, y}, false);
                    found = true;
                    break;
                }
            }
            if (!found) {
                toFill.push_back({x, y});
            }
        }
        // New pieces are stacked above the board in the order of their tiles, so they fall without
        // passing each other. For 5 rows and three gaps they start at rows 6, 7 and 8.
        for (std::size_t k = 0; k < toFill.size(); ++k) {
            CreatePieceToTile(toFill[k], GetPositionFromTile({_rows + 1 + static_cast<int>(k), y}),
                              avoidMatch);
        }
    }
}

bool TileMatchingHandler::ClonePiece(engine::Ref<Piece>& made) {
    Piece* prefab = piecePrefab.Get();
    ui::RectTransform* map = mapModel.Get();
    if (prefab == nullptr || map == nullptr) {
        return false;
    }
    engine::SceneObject& copy = engine().Instantiate(prefab->object(), &map->object());
    // A template kept switched off in the scene gives switched-off copies.
    if (!copy.activeSelf()) {
        copy.SetActive(true);
    }
    made = copy.GetComponent<Piece>();
    return static_cast<bool>(made);
}

void TileMatchingHandler::CreatePieceToTile(TileCoordinate tilePosition,
                                            glm::vec2 instanceStartPosition, bool avoidMatch) {
    if (!IsCoordValid(tilePosition)) {
        return;
    }
    engine::Ref<Piece> made;
    if (!ClonePiece(made)) {
        return;
    }
    Piece& piece = *made;
    // The record is written before a colour is picked because CheckMatch reads the centre piece
    // from it. Its WasMoving is false, so at start-up pieces placed earlier count as neighbours
    // even though their pictures have not travelled yet.
    Cell(tilePosition) = PieceInfo(made, std::nullopt);
    if (ui::RectTransform* rectTransform = piece.RectTransform()) {
        rectTransform->SetSizeDelta({_tileSize, _tileSize});
        rectTransform->SetAnchoredPosition(instanceStartPosition);
    }
    const int typeCount = static_cast<int>(piecesTypes.size());
    // With fewer than two types there is no choice to make, and the piece keeps the look of the
    // prefab.
    if (typeCount >= 2) {
        std::vector<TileCoordinate> matches;
        int picks = 0;
        while (true) {
            const int d = engine().random().Range(0, typeCount);
            ++picks;
            piece.SetBaseColor(piecesTypes[static_cast<std::size_t>(d)].color);
            if (ui::Image* image = piece.Image()) {
                image->sprite = piecesTypes[static_cast<std::size_t>(d)].sprite;
            }
            if (!avoidMatch) {
                break;
            }
            const bool matched = CheckMatch(tilePosition, matches);
            // The limit ends the search when every type would complete a line, which could
            // otherwise loop forever.
            if (picks == DEBUG_MaxMatchTest || !matched) {
                break;
            }
        }
        if (picks == DEBUG_MaxMatchTest) {
            piece.SetBaseColor(DEBUG_MatchingFailedColor);
        }
    }
    piece.OnSwiping().Subscribe(this, &TileMatchingHandler::OnUserSwiping);
}

// --- Switching and matching ------------------------------------------------------------------

void TileMatchingHandler::SwitchPiece(TileCoordinate coord1, TileCoordinate coord2,
                                      bool userAction) {
    if (!_hasBoard || !IsCoordValid(coord1) || !IsCoordValid(coord2) || coord1 == coord2) {
        return;
    }
    PieceInfo a(Cell(coord2).piece, std::nullopt);
    PieceInfo b(Cell(coord1).piece, std::nullopt);
    if (userAction) {
        a.lastTile = coord2;
        b.lastTile = coord1;
    }
    Cell(coord1) = std::move(a);
    Cell(coord2) = std::move(b);
}

bool TileMatchingHandler::CheckMatch(TileCoordinate coord,
                                     std::vector<TileCoordinate>& matchingPiecesCoord) const {
    matchingPiecesCoord.clear();
    if (!IsCoordValid(coord)) {
        return false;
    }
    std::vector<TileCoordinate> line;
    line.reserve(static_cast<std::size_t>(_rows));
    for (int x = 0; x < _rows; ++x) {
        line.push_back({x, coord.y});
    }
    // The line is indexed by row here, so coord.x is the position of the centre in it; the row
    // pass below uses coord.y for the same reason.
    std::vector<TileCoordinate> run = FindMatch(line, coord.x);
    if (static_cast<int>(run.size()) >= VALUE_MinimumMatchingCombo) {
        matchingPiecesCoord.insert(matchingPiecesCoord.end(), run.begin(), run.end());
    }
    line.clear();
    for (int y = 0; y < _columns; ++y) {
        line.push_back({coord.x, y});
    }
    run = FindMatch(line, coord.y);
    if (static_cast<int>(run.size()) >= VALUE_MinimumMatchingCombo) {
        matchingPiecesCoord.insert(matchingPiecesCoord.end(), run.begin(), run.end());
    }
    // Runs are appended whole, so a column of 3 crossing a row of 4 gives 7 entries for 6 tiles. A
    // lone run of 2 adds nothing.
    return !matchingPiecesCoord.empty();
}

std::vector<TileCoordinate> TileMatchingHandler::FindMatch(const std::vector<TileCoordinate>& line,
                                                           int position) const {
    std::vector<TileCoordinate> run;
    if (position < 0 || static_cast<std::size_t>(position) >= line.size()) {
        return run;
    }
    const TileCoordinate centre = line[static_cast<std::size_t>(position)];
    if (!IsCoordValid(centre)) {
        return run;
    }
    const Piece* centrePiece = Cell(centre).piece.Get();
    if (centrePiece == nullptr) {
        return run;
    }
    // The centre's own WasMoving is not tested. MovePieces clears that flag after HandleArrival
    // returns, so a landing piece is still marked as travelling while it is judged, and testing it
    // would hide every match made by a landing.
    const ui::Color reference = centrePiece->BaseColor();
    // True when the walk goes on past this tile.
    auto joins = [&](TileCoordinate tile) {
        const PieceInfo& info = Cell(tile);
        const Piece* piece = info.piece.Get();
        return !info.WasMoving && piece != nullptr && SameColor(piece->BaseColor(), reference);
    };
    for (int i = position - 1; i >= 0; --i) {
        const TileCoordinate tile = line[static_cast<std::size_t>(i)];
        if (!IsCoordValid(tile)) {
            continue;
        }
        if (!joins(tile)) {
            break;
        }
        run.push_back(tile);
    }
    run.push_back(centre);
    for (std::size_t i = static_cast<std::size_t>(position) + 1; i < line.size(); ++i) {
        const TileCoordinate tile = line[i];
        if (!IsCoordValid(tile)) {
            continue;
        }
        if (!joins(tile)) {
            break;
        }
        run.push_back(tile);
    }
    return run;
}

// --- The frame -------------------------------------------------------------------------------

void TileMatchingHandler::Update() {
    RefreshSizes();
    FillTiles(false);
    const bool moving = MovePieces();
    // Input is switched only when the state changes, not on each update. Rest may last a single
    // update: a last landing that destroys a line leaves gaps which the next FillTiles sets moving
    // again.
    if (moving != _piecesWasMoving) {
        if (ui::EventSystem* eventSystem = _eventSystem.Get(); eventSystem && blockAllInput) {
            eventSystem->SetEnabled(!moving);
        }
        // With the event system left on, the board's own controls ignore taps instead: its
        // pieces (OnUserSwiping) and its power buttons.
        if (RadioButtonsHandler* toggle = powerToggle.Get(); toggle && !blockAllInput) {
            toggle->SetHeld(moving);
        }
        _piecesWasMoving = moving;
        if (!moving) {
            _restFrame = engine().time().frameCount();
        }
        if (!moving && !_intialized) {
            OnInitialized.Raise();
            _intialized = true;
        }
    }
}

bool TileMatchingHandler::MovePieces() {
    bool moving = false;
    const float step = engine().time().deltaTime();
    for (int x = 0; x < _rows; ++x) {
        for (int y = 0; y < _columns; ++y) {
            const TileCoordinate tile{x, y};
            Piece* piece = Cell(tile).piece.Get();
            if (piece == nullptr) {
                continue;
            }
            ui::RectTransform* rectTransform = piece->RectTransform();
            const glm::vec2 target = GetPositionFromTile(tile);
            // A piece without a rect transform counts as being on its tile, so away is false and
            // the pointer is not used further down.
            const glm::vec2 position =
                rectTransform != nullptr ? rectTransform->anchoredPosition() : target;
            const bool away = glm::distance2(position, target) >= kArrivalEpsilon;
            if (away != Cell(tile).WasMoving) {
                if (!away) {
                    HandleArrival(tile);
                }
                // The record may have been rebuilt by a switch back: it is looked up again.
                Cell(tile).WasMoving = away;
            }
            // After a landing away is false, so this branch does not touch a piece that
            // HandleArrival may just have destroyed. The step that reaches the tile still reports
            // moving, which leaves the landing to the next update.
            if (away) {
                const float speed = Cell(tile).lastTile ? switchSpeed : moveSpeed;
                rectTransform->SetAnchoredPosition(MoveTowards(position, target, speed * step));
                moving = true;
            }
        }
    }
    return moving;
}

// Judges a swap, then destroys the lines of this tile. The judgement is skipped when the partner's
// tile is empty, for instance because the partner landed first and went with its own line.
void TileMatchingHandler::HandleArrival(TileCoordinate tile) {
    const std::optional<TileCoordinate> lastTile = Cell(tile).lastTile;
    if (lastTile && IsCoordValid(*lastTile) && Cell(*lastTile).piece) {
        std::vector<TileCoordinate> matches;
        // Either end of the swap may make the match. Only the lines through this tile are
        // destroyed below; those of the other tile wait for its own landing.
        if (CheckMatch(tile, matches) || CheckMatch(*lastTile, matches)) {
            _onPlayerSwitchSuccess.Raise();
        } else {
            _onPlayerSwitchFail.Raise();
            // Puts both pieces back in their former records without lastTile, so they return at
            // moveSpeed and are not judged a second time.
            SwitchPiece(tile, *lastTile, false);
        }
    }
    CheckToDestroyCombo(tile);
}

// --- Swipes, destruction, powers -------------------------------------------------------------

void TileMatchingHandler::OnUserSwiping(Piece* piece, glm::vec2 direction) {
    TileCoordinate tile;
    if (piece == nullptr || !GetTileFromPiece(piece, tile)) {
        return;
    }
    // With the event system left on, a touch that began while pieces travelled is what the
    // switched-off event system would have forgotten.
    if (!blockAllInput && (_piecesWasMoving || piece->PressFrame() <= _restFrame)) {
        return;
    }
    const ui::Canvas* canvas = parentCanvas.Get();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // The scale turns canvas units into screen distance. With scale 2 and tile size 100, a
    // movement shorter than 2 * 100 / 2 = 100 is a tap, which does nothing unless a power button
    // is selected.
    if (glm::length(direction) < scale * _tileSize / VALUE_PieceSensibilityScale) {
        RadioButtonsHandler* toggle = powerToggle.Get();
        ui::Button* selected = toggle != nullptr ? toggle->Selection() : nullptr;
        if (selected == nullptr) {
            return;
        }
        const std::string name = selected->object().name;
        if (name == VALUE_BombButtonName) {
            PowerBomb(tile);
        } else if (name == VALUE_HorizontalBombButtonName) {
            DirectionalBomb(tile, false);
        } else if (name == VALUE_VerticalBombButtonName) {
            DirectionalBomb(tile, true);
        }
        // Raised after the destruction, so a listener that counts OnDestroyPiece already has the
        // full number. The button is then disabled.
        _onUsePower.Raise(name);
        selected->SetInteractable(false);
        return;
    }
    const float length = glm::length(direction);
    const glm::vec2 n = length > 0.0f ? direction / length : glm::vec2(0.0f);
    // The dot product of unit vectors is the cosine of the angle between them. At 0.2 the
    // tolerance is 0.8, about 37 degrees either side of an axis, so a diagonal at 0.707 is
    // ignored. At 0.5 the sectors overlap and the order of the tests decides: an exact up-right
    // diagonal counts as up.
    const float tolerance = 1.0f - swipDotSensibility;
    TileCoordinate neighbour;
    if (glm::dot(n, glm::vec2(0.0f, 1.0f)) >= tolerance) {
        neighbour = {tile.x + 1, tile.y};
    } else if (glm::dot(n, glm::vec2(-1.0f, 0.0f)) >= tolerance) {
        neighbour = {tile.x, tile.y - 1};
    } else if (glm::dot(n, glm::vec2(1.0f, 0.0f)) >= tolerance) {
        neighbour = {tile.x, tile.y + 1};
    } else if (glm::dot(n, glm::vec2(0.0f, -1.0f)) >= tolerance) {
        neighbour = {tile.x - 1, tile.y};
    } else {
        return;
    }
    // At the edge of the board the neighbour is invalid; this event is still raised, but
    // SwitchPiece then changes nothing.
    _onPlayerPlayed.Raise();
    SwitchPiece(tile, neighbour, true);
}

// Ignores tiles that are outside the board or already empty, which lets the powers pass
// coordinates without checking them. Clearing the reference at the end is what marks the gap for
// FillTiles; the rest of the record stays until a new piece or a switch replaces it.
void TileMatchingHandler::DestroyPiece(TileCoordinate tile) {
    if (!IsCoordValid(tile)) {
        return;
    }
    PieceInfo& info = Cell(tile);
    Piece* piece = info.piece.Get();
    if (piece == nullptr) {
        return;
    }
    piece->OnSwiping().Unsubscribe(this, &TileMatchingHandler::OnUserSwiping);
    engine().Destroy(&piece->object());
    _onDestroyPiece.Raise();
    info.piece.Reset();
}

void TileMatchingHandler::CheckToDestroyCombo(TileCoordinate coord) {
    std::vector<TileCoordinate> matches;
    if (!CheckMatch(coord, matches)) {
        return;
    }
    for (const TileCoordinate& tile : matches) {
        if (IsCoordValid(tile) && Cell(tile).piece) {
            DestroyPiece(tile);
        }
    }
    // The count is of entries, not of pieces: two runs of 3 that cross destroy 5 pieces but report
    // 6, the second visit to the crossing tile finding it empty.
    _onCombo.Raise(static_cast<int>(matches.size()));
}

// Clears a plus shape without diagonals. In a corner two of the five tiles fall outside the board,
// so at most three pieces go. No combo is raised.
void TileMatchingHandler::PowerBomb(TileCoordinate coord) {
    DestroyPiece(coord);
    DestroyPiece({coord.x - 1, coord.y});
    DestroyPiece({coord.x + 1, coord.y});
    DestroyPiece({coord.x, coord.y - 1});
    DestroyPiece({coord.x, coord.y + 1});
}

// Vertical keeps the column, coord.y, and runs over the rows; otherwise the row, coord.x, is kept
// and the columns are run over.
void TileMatchingHandler::DirectionalBomb(TileCoordinate coord, bool vertical) {
    if (vertical) {
        for (int i = 0; i < _rows; ++i) {
            DestroyPiece({i, coord.y});
        }
    } else {
        for (int i = 0; i < _columns; ++i) {
            DestroyPiece({coord.x, i});
        }
    }
}

}  // namespace vornik::tile_matching
