#pragma once

// One running game: the scenes and their objects, the frame loop, time, input, random numbers,
// routines and the log. Everything the design calls process-wide lives in the Engine instance
// (the app makes one; each test makes its own), so nothing leaks between engines.
//
// Frame order, one Tick(dt):
//
//     1 load     a scene load requested earlier happens now: the old scene's objects are disabled,
//                then destroyed (kept objects excepted); the new one is built, then Awake and
//                OnEnable run over it in hierarchy order; SceneLoaded hooks run
//     2 start    Start for components enabled and active that have not started, in the order
//                they were enabled (objects made during a frame start in the next frame's phase 2)
//     3 fixed    while the physics clock lags game time by a fixed step: FixedUpdate on every
//                started component, then FixedStep hooks (physics worlds step), then
//                AfterFixedStep hooks (contacts are delivered)
//     4 input    the injected touches and mouse become this frame's Input; Input hooks run (the
//                UI event system routes pointer events)
//     5 update   Update on every started, enabled component of effectively active objects, in
//                hierarchy order; then AfterUpdate hooks (animation)
//     6 routines routines waiting for the next frame or whose game-time wait has elapsed resume
//     7 end      EndOfFrame routines resume; then destroyed objects and components go (OnDisable,
//                OnDestroy, then every Ref to them reads null)
//
// Collections changed while a phase walks them follow one rule: the phase walks what it found
// when it began, and additions and removals take effect after it. Hierarchy order is the active
// scene's roots, then the kept objects' roots, each depth first with parents before children.

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/hook_list.h"
#include "platform/engine/input.h"
#include "platform/engine/object_limits.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/reporting_call.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/service_registry.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"

namespace vornik::engine {

struct EngineOptions {
    std::uint64_t randomSeed = 0;
};

class Engine {
  public:
    // The engine's log lines go to the log that is current when it is made (a test's
    // log::Capture, a host's logger), or to standard error when there is none; the engine's own
    // logger is current for its lifetime and during each Tick. Engines on one thread must end in
    // the reverse order of their making.
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Input& input() { return _input; }
    Random& random() { return _random; }
    log::Logger& logger() { return _logger; }
    // Read-only: routines are started through Component::StartRoutine, which keys them to the
    // component so they end with it.
    const RoutineScheduler& routines() const { return _routines; }

    // --- Scenes ---------------------------------------------------------------------------
    void AddScene(std::string name, SceneBuilder build);
    void SetBuildList(std::vector<SceneSource> scenes);
    int SceneCount() const { return static_cast<int>(_buildList.size()); }
    // Build index of the active scene; -1 until the first load.
    int ActiveSceneIndex() const { return _active->buildIndex(); }
    Scene& ActiveScene() { return *_active; }
    // Holds the objects kept across loads.
    Scene& KeptScene() { return *_kept; }
    // Requests a load for the start of the next frame (the latest request of a frame wins). An
    // index outside the build list is logged as an error and changes nothing.
    void LoadScene(int buildIndex);
    // By name; false (and an error in the log) when no scene has that name.
    bool LoadScene(std::string_view name);
    // The object's whole tree (from its root: a child cannot outlive its parent) survives later
    // loads, in hierarchy order after the active scene's objects.
    void KeepAcrossLoads(SceneObject& object);

    // --- Objects --------------------------------------------------------------------------
    // A new active object, the last child of parent (or the last root of the active scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    template <typename T, typename... Args>
    T& AddComponent(SceneObject& object, Args&&... args) {
        return object.AddComponent<T>(std::forward<Args>(args)...);
    }
    // Deferred to the end of the frame; the object's tree or the component goes then. Null and
    // repeated calls are harmless.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Copies an object tree (names, tags, active flags, local poses, components through
    // Component::Clone, then RemapReferences), under parent with its local pose kept, then runs
    // Awake/OnEnable over the copy. Templates that are not live objects are the scene-data
    // module's business; it builds their trees inside a BuildScope the same way.
    // Throws InstantiationRefused when the copy would pass the object limits.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    // --- Limits on what scene data can make ---------------------------------------------
    const ObjectLimits& objectLimits() const { return _objectLimits; }
    void SetObjectLimits(const ObjectLimits& limits) { _objectLimits = limits; }
    // Objects alive in this engine (destroyed ones count until they go, in phase 7).
    std::size_t ObjectCount() const { return _objectCount; }
    // Counts `objects` about to be instantiated as a copy of `what` (a template or an object,
    // as messages name it); throws InstantiationRefused, after logging it, when they would pass
    // a limit. For code that builds copies itself (templates).
    void ReserveInstantiation(std::size_t objects, std::string_view what);

    // The first component of type T on an effectively active object (any object with
    // includeInactive), in hierarchy order; null when none.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitAll(includeInactive, [&](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found != nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitAll(includeInactive, [&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                found.push_back(match);
            }
            return false;
        });
        return found;
    }

    // While one is alive, new objects and what is added to them wait: no Awake runs until the
    // outermost scope ends, when Awake and OnEnable run over the new trees in hierarchy order.
    // This is how a tree is filled in (fields, references) before any of it wakes. Nestable.
    class BuildScope {
      public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& _engine;
    };

    // Changes whenever an object is made, destroyed, moved or (de)activated, or a component is
    // added, destroyed, removed, enabled or disabled. What caches where things are (the
    // toolkit's draw order, a component found on a parent) compares it instead of searching.
    std::uint64_t structureVersion() const { return _structureVersion; }

    // --- Frame ----------------------------------------------------------------------------
    // Runs one frame of dt seconds (unscaled; negative or non-finite counts as 0). A Tick from
    // inside a frame is refused with an error in the log.
    void Tick(float dt);

    // Called at the hook point each frame (or each fixed step) in the order added; exceptions are
    // logged with the hook's name as context. Removing a hook while hooks run takes effect at
    // once; one added while they run waits for the next time its point comes.
    HookId AddHook(Hook point, std::string name, std::function<void(Engine&)> callback) {
        return _hooks.Add(point, std::move(name), std::move(callback));
    }
    void RemoveHook(HookId id) { _hooks.Remove(id); }

    // Per-engine state of modules the engine does not know (a physics world, the key-value
    // store, the game's status): made on first use with T(Engine&) or T(), destroyed with the
    // engine after every object, in reverse order of making.
    template <typename T>
    T& Service() {
        if (T* found = _services.Find<T>()) {
            return *found;
        }
        if constexpr (std::is_constructible_v<T, Engine&>) {
            return _services.Keep(new T(*this));
        } else {
            return _services.Keep(new T());
        }
    }
    template <typename T>
    T* FindService() const {
        return _services.Find<T>();
    }

    // Calls into a component the way the engine does: an exception is logged at error level with
    // its message and the component's context, and does not propagate. For modules that deliver
    // callbacks (contacts, pointer events). False when the call threw.
    template <typename Call>
    bool Invoke(Component& component, Call&& call) noexcept {
        return ReportingCall(std::forward<Call>(call), [&](std::string_view message) {
            ReportError(message, component.Context());
        });
    }

  private:
    friend class Component;
    friend class SceneObject;

    class ForwardSink : public log::Sink {
      public:
        log::Logger* parent = nullptr;
        void Write(const log::Entry& entry) override;
    };
    class TickScope;

    template <typename Visit>
    void VisitAll(bool includeInactive, Visit&& visit) const {
        for (const Scene* scene : {_active.get(), _kept.get()}) {
            for (const auto& root : scene->_roots) {
                if (root->VisitComponents(includeInactive, visit)) {
                    return;
                }
            }
        }
    }

    void ReportError(std::string_view message, std::string_view context);
    // Game time at the frame's start, also inside a fixed step: routines wait in frame time.
    float FrameTime() const { return static_cast<float>(_time._time); }

    // Phases of Tick.
    void AdvanceClock(float dt);
    void LoadRequestedScene();
    void RunStarts();
    void RunFixedSteps();
    void RunInput();
    void RunUpdates();
    void ResumeRoutines();
    void EndFrame();

    // The hierarchy or its components changed: the phases' order is stale, and so is whatever
    // was cached against structureVersion().
    void OrderChanged() {
        _orderDirty = true;
        ++_structureVersion;
    }
    void RunHooks(Hook point) { _hooks.Run(point, *this, _logger); }
    void RebuildOrderIfNeeded();
    // Calls `call` (which returns whether the component turned out to lack that phase) on the
    // started, enabled and not halted components of `order`, a walk that nothing rebuilds while it
    // runs. True when one lacked it.
    template <typename Call>
    bool DispatchEach(const std::vector<Component*>& order, Call call);
    void AppendOrder(SceneObject& object);

    // Lifecycle.
    void Refresh(Component& component);
    void QueueStart(Component& component);
    void PropagateActivity(SceneObject& object);
    void FinishBuild();
    void RemoveDestroyed();
    void DestroyTrees(const std::vector<SceneObject*>& tops);
    void DestroyComponentNow(Component& component);
    void UnloadScene(Scene& scene);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    // The trees (which must not nest) out of their lists at once, owners in the order given.
    std::vector<std::unique_ptr<SceneObject>> DetachAll(const std::vector<SceneObject*>& tops);
    void Forget(Component& component);
    void Forget(SceneObject& object);
    void Reparent(SceneObject& object, SceneObject* parent, Scene& scene);
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map,
                          std::vector<Component*>& copies);

    ForwardSink _forward;
    log::Logger _logger;
    std::optional<log::ScopedLogger> _logScope;
    Time _time;
    Input _input;
    Random _random;
    RoutineScheduler _routines;

    std::vector<SceneSource> _buildList;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _kept;
    std::optional<int> _requestedLoad;

    std::vector<Component*> _order;  // every component in hierarchy order, rebuilt when dirty
    bool _orderDirty = true;
    // The components of _order each phase calls, filtered again when dirty.
    std::vector<Component*> _updateOrder;
    std::vector<Component*> _fixedOrder;
    bool _dispatchDirty = true;
    std::uint64_t _structureVersion = 0;
    std::vector<Component*> _startQueue;
    // PropagateActivity's list of components to refresh, kept with its capacity so that turning
    // an object off or on in a steady frame allocates nothing; taken by the call that uses it (a
    // callback that turns another object gets a list of its own).
    std::vector<Component*> _activityBuffer;
    std::vector<Component*> _startBatch;
    std::vector<SceneObject*> _destroyedObjects;
    std::vector<Component*> _destroyedComponents;
    int _buildDepth = 0;
    std::vector<SceneObject*> _built;

    ObjectLimits _objectLimits;
    std::size_t _objectCount = 0;
    std::size_t _instantiatedThisFrame = 0;
    std::size_t _refusedThisFrame = 0;

    HookList _hooks;
    ServiceRegistry _services;
    bool _ticking = false;
    bool _tearingDown = false;
};

}  // namespace vornik::engine
