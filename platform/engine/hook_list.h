#pragma once

// Where other modules join the engine's frame without the engine knowing them: callbacks at named
// points of Tick (engine.h's frame table says where each runs), in the order added.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vornik::log {
class Logger;
}

namespace vornik::engine {

class Engine;

enum class Hook {
    SceneLoaded,      // phase 1, after the new scene's Awake/OnEnable
    FixedStep,        // phase 3, each step, after FixedUpdate: step the physics worlds
    AfterFixedStep,   // phase 3, each step, after every FixedStep hook: deliver contacts
    AfterFixedSteps,  // phase 3, once a frame after its steps (none or several): show
                      // interpolated poses
    Input,            // phase 4, after Input has taken this frame's state
    AfterUpdate,      // phase 5, after every Update
};

struct HookId {
    std::uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(HookId, HookId) = default;
};

class HookList {
  public:
    HookId Add(Hook point, std::string name, std::function<void(Engine&)> callback);
    // Takes effect at once, also while hooks run; an unknown id does nothing.
    void Remove(HookId id);
    // Calls the hooks of `point` in the order added. An exception escaping one is logged at error
    // level on `logger` with the hook's name as context, and the next runs. One added meanwhile
    // waits for the next time its point comes.
    void Run(Hook point, Engine& engine, log::Logger& logger);

  private:
    struct Entry {
        std::uint64_t id;
        Hook point;
        std::string name;
        std::function<void(Engine&)> callback;
        bool removed = false;
    };
    // Removed entries are only marked while hooks run, and erased once none does.
    void Compact();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;
    bool _removed = false;
};

}  // namespace vornik::engine
