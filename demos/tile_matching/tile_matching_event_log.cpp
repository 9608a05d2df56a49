/*
 * Turns the board's events into log lines. Awake finds the board on the same object and subscribes
 * one handler per event; OnDestroy undoes the same list. Destroyed pieces are not logged one by
 * one but counted, and the next combo or power line reports the count and resets it. The starting
 * layout is read back from the board as text by Rows.
 */
#include "demos/tile_matching/tile_matching_event_log.h"

#include "demos/tile_matching/color_equality.h"
#include "demos/tile_matching/tile_matching_handler.h"
#include "platform/log/log.h"

namespace vornik::tile_matching {

void TileMatchingEventLog::Awake() {
    _board = GetComponent<TileMatchingHandler>();
    TileMatchingHandler* board = _board.Get();
    if (board == nullptr) {
        log::Warning("no TileMatchingHandler on this object: nothing to log", Context());
        return;
    }
    // Each subscription has its counterpart in OnDestroy; a new event needs both, since the board
    // can outlive this component.
    board->OnInitialized.Subscribe(this, &TileMatchingEventLog::OnInitialized);
    board->OnPlayerPlayed().Subscribe(this, &TileMatchingEventLog::OnPlayerPlayed);
    board->OnPlayerSwitchSuccess().Subscribe(this, &TileMatchingEventLog::OnSwitchSuccess);
    board->OnPlayerSwitchFail().Subscribe(this, &TileMatchingEventLog::OnSwitchFail);
    board->OnDestroyPiece().Subscribe(this, &TileMatchingEventLog::OnDestroyPiece);
    board->OnCombo().Subscribe(this, &TileMatchingEventLog::OnCombo);
    board->OnUsePower().Subscribe(this, &TileMatchingEventLog::OnUsePower);
}

void TileMatchingEventLog::OnDestroy() {
    TileMatchingHandler* board = _board.Get();
    // The board may be gone first, or never have been found; either way there is nothing to
    // unsubscribe from.
    if (board == nullptr) {
        return;
    }
    board->OnInitialized.Unsubscribe(this, &TileMatchingEventLog::OnInitialized);
    board->OnPlayerPlayed().Unsubscribe(this, &TileMatchingEventLog::OnPlayerPlayed);
    board->OnPlayerSwitchSuccess().Unsubscribe(this, &TileMatchingEventLog::OnSwitchSuccess);
    board->OnPlayerSwitchFail().Unsubscribe(this, &TileMatchingEventLog::OnSwitchFail);
    board->OnDestroyPiece().Unsubscribe(this, &TileMatchingEventLog::OnDestroyPiece);
    board->OnCombo().Unsubscribe(this, &TileMatchingEventLog::OnCombo);
    board->OnUsePower().Unsubscribe(this, &TileMatchingEventLog::OnUsePower);
}

void TileMatchingEventLog::Write(const std::string& text) {
    log::Info("board: " + text, Context());
}

void TileMatchingEventLog::OnInitialized() {
    Write("initialized, rows from the top: " + Rows());
}

void TileMatchingEventLog::OnPlayerPlayed() {
    Write("played");
}

void TileMatchingEventLog::OnSwitchSuccess() {
    Write("switch success");
}

void TileMatchingEventLog::OnSwitchFail() {
    Write("switch fail");
}

void TileMatchingEventLog::OnDestroyPiece() {
    ++_destroyed;
}

void TileMatchingEventLog::OnCombo(int count) {
    Write("combo " + std::to_string(count) + ", " + Destroyed());
}

void TileMatchingEventLog::OnUsePower(std::string name) {
    Write("power " + name + ", " + Destroyed());
}

// Reading the count also resets it: after three pieces the first call gives "3 pieces destroyed"
// and a second gives "0 pieces destroyed".
std::string TileMatchingEventLog::Destroyed() {
    const int count = _destroyed;
    _destroyed = 0;
    return std::to_string(count) + (count == 1 ? " piece destroyed" : " pieces destroyed");
}

std::string TileMatchingEventLog::Rows() const {
    const TileMatchingHandler* board = _board.Get();
    if (board == nullptr) {
        return {};
    }
    std::string rows;
    // Row 0 is the bottom one, so counting down puts the top row first: two rows of three read
    // like "abc / bca".
    for (int x = board->Rows() - 1; x >= 0; --x) {
        if (!rows.empty()) {
            rows += " / ";
        }
        for (int y = 0; y < board->Columns(); ++y) {
            const Piece* piece = board->PieceAt({x, y});
            // A dot is an empty tile; the question mark stays when no type tried below has the
            // piece's colour.
            char letter = piece != nullptr ? '?' : '.';
            for (std::size_t k = 0; piece != nullptr && k < board->piecesTypes.size() && k < 26;
                 ++k) {
                // The resting colour is compared, not the image's, so a piece in mid-fade keeps
                // its letter. The first matching type wins; index 2 gives 'c'.
                if (SameColor(piece->BaseColor(), board->piecesTypes[k].color)) {
                    letter = static_cast<char>('a' + k);
                    break;
                }
            }
            rows += letter;
        }
    }
    return rows;
}

}  // namespace vornik::tile_matching
