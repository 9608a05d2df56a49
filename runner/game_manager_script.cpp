/*
 * Gives static access to one status and one event per engine: each function fetches the same
 * service object, so readers, writers and subscribers share its state.
 */
#include "runner/game_manager_script.h"

#include "platform/engine/engine.h"

namespace vornik::runner {

GameManagerScript::Members::Members() {
    OnChangeGameStatus.Subscribe([](GameStatus) {});
}

GameStatus GameManagerScript::CurrentStatus(engine::Engine& engine) {
    return engine.Service<Members>()._CurrentStatus;
}

void GameManagerScript::ChangeGameStatus(engine::Engine& engine, GameStatus status) {
    Members& members = engine.Service<Members>();
    // A handler that asks for CurrentStatus during the raise already gets the new value.
    members._CurrentStatus = status;
    members.OnChangeGameStatus.Raise(status);
}

engine::EventSink<GameStatus> GameManagerScript::OnChangeGameStatus(engine::Engine& engine) {
    return engine.Service<Members>().OnChangeGameStatus.Sink();
}

}  // namespace vornik::runner
