#pragma once

// The runner's status and its change event. They are process-wide in the game's design: here
// they belong to the engine (an engine service), so they outlive every scene load and each test
// starts from a fresh engine. The component itself carries nothing; its operations are static
// and reach the state through the engine.
//
//     GameManagerScript::ChangeGameStatus(engine(), GameStatus::playing);
//     GameManagerScript::OnChangeGameStatus(engine()).Subscribe(this,
//     &MainCanvasScript::ChangeStatus);
//
// Rules:
//   - the status starts as pause; nothing ever sets pause again;
//   - ChangeGameStatus stores the status, then raises the event with it, without comparing it
//     with the previous value: setting the same status twice notifies twice;
//   - a do-nothing subscriber is the event's first and is never removed, so a raise never meets
//     an empty list;
//   - a scene load leaves the status as it was (a stale win or fail until the next first press);
//   - subscribers add their handler at creation and remove it at destruction, so an unloaded
//     scene's components are never called again;
//   - a handler that throws stops the raise there; the status is already stored.

#include <string>

#include "platform/engine/event.h"
#include "platform/scene_data/described.h"
#include "runner/game_status.h"

namespace vornik::engine {
class Engine;
}

namespace vornik::runner {

class GameManagerScript : public scene_data::Described<GameManagerScript> {
  public:
    // The engine service that holds what the game calls process-wide.
    class Members {
      public:
        Members();
        Members(const Members&) = delete;
        Members& operator=(const Members&) = delete;

        engine::Event<GameStatus> OnChangeGameStatus;
        GameStatus _CurrentStatus = GameStatus::pause;
    };

    static GameStatus CurrentStatus(engine::Engine& engine);
    // The only way to change the status.
    static void ChangeGameStatus(engine::Engine& engine, GameStatus status);
    static engine::EventSink<GameStatus> OnChangeGameStatus(engine::Engine& engine);

    template <class D>
    static void Describe(D&) {}

    std::string TypeName() const override { return "GameManagerScript"; }
};

}  // namespace vornik::runner
