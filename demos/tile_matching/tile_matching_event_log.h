#pragma once

// Writes what the board on its own scene object does to the log, one info line per event, so a
// headless run's trace (where every log line lands) shows the game and not only its vibrations:
//
//     board: initialized, rows from the top: bcfedbae / cfddeefa / ...
//     board: played                                   a swipe named a direction
//     board: switch success | board: switch fail      the swapped piece arrived
//     board: combo 4, 4 pieces destroyed              a crossing counts its tile twice
//     board: power Bomb, 5 pieces destroyed
//
// The rows at start-up name each piece by its type, 'a' for the first of piecesTypes, so a tour
// can be written against the seeded board; '.' is an empty tile, '?' a colour of no type.
// Pieces destroyed are counted since the last combo or power, which is where every destruction
// comes from.

#include <string>

#include "platform/engine/ref.h"
#include "platform/scene_data/described.h"

namespace vornik::tile_matching {

class TileMatchingHandler;

class TileMatchingEventLog : public scene_data::Described<TileMatchingEventLog> {
  public:
    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "TileMatchingEventLog"; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Write(const std::string& text);
    void OnInitialized();
    void OnPlayerPlayed();
    void OnSwitchSuccess();
    void OnSwitchFail();
    void OnDestroyPiece();
    void OnCombo(int count);
    void OnUsePower(std::string name);
    std::string Destroyed();
    std::string Rows() const;

    engine::Ref<TileMatchingHandler> _board;
    int _destroyed = 0;
};

}  // namespace vornik::tile_matching
