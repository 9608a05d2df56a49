#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/engine/clone_map.h"
#include "platform/log/programmer_error.h"

namespace vornik::engine {
namespace {

constexpr std::string_view kEngineContext = "Engine";
// Beyond this much lag the physics clock gives up catching up (a stalled frame must not turn
// into a burst of hundreds of steps).
constexpr double kMaxFixedCatchUpSeconds = 1.0;
// Destroys that OnDestroy callbacks request are handled in the same frame, up to this depth.
constexpr int kMaxDestroyPasses = 16;

}  // namespace

// Makes this engine's log current for one frame, and marks the frame as running.
class Engine::TickScope {
  public:
    explicit TickScope(Engine& engine) : _engine(engine), _log(engine._logger) {
        engine._ticking = true;
    }
    ~TickScope() { _engine._ticking = false; }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

  private:
    Engine& _engine;
    log::ScopedLogger _log;
};

void Engine::ForwardSink::Write(const log::Entry& entry) {
    if (parent != nullptr) {
        parent->Write(entry.level, entry.text, entry.context);
    } else {
        log::StderrSink().Write(entry);
    }
}

Engine::Engine(EngineOptions options)
    : _random(options.randomSeed),
      _active(std::make_unique<Scene>("", -1)),
      _kept(std::make_unique<Scene>("KeptAcrossLoads", -1)) {
    _forward.parent = log::Current();
    _logger.AddSink(&_forward);
    _logScope.emplace(_logger);
    _routines.SetErrorHandler([this](const void* owner, std::string_view message) {
        // Only Component::StartRoutine starts routines, always with the component as the key.
        ReportError(message, static_cast<const Component*>(owner)->Context());
    });
}

Engine::~Engine() {
    VORNIK_ASSERT(!_ticking, "an engine was destroyed inside its own Tick");
    _tearingDown = true;
    {
        // Components still get OnDisable and OnDestroy, so they can leave what they joined.
        TickScope scope(*this);
        std::vector<SceneObject*> tops;
        for (Scene* scene : {_active.get(), _kept.get()}) {
            for (const auto& root : scene->_roots) {
                tops.push_back(root.get());
            }
        }
        DestroyTrees(tops);
        DetachAll(tops);
        _active->_roots.clear();
        _kept->_roots.clear();
    }
    _services.DestroyAll();
    _logScope.reset();
}

void Engine::ReportError(std::string_view message, std::string_view context) {
    _logger.Write(log::Level::Error, message, context);
}

// --- Scenes -------------------------------------------------------------------------------

void Engine::AddScene(std::string name, SceneBuilder build) {
    _buildList.push_back(SceneSource{std::move(name), std::move(build)});
}

void Engine::SetBuildList(std::vector<SceneSource> scenes) {
    _buildList = std::move(scenes);
}

// The index is just noted; the switch happens at the start of the next Tick, so the scene of the
// calling code stays intact meanwhile. A later valid request replaces an earlier one, and a
// rejected one leaves it standing.
void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        ReportError("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                        std::to_string(SceneCount()) + ")",
                    kEngineContext);
        return;
    }
    _requestedLoad = buildIndex;
}

bool Engine::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < _buildList.size(); ++i) {
        if (_buildList[i].name == name) {
            _requestedLoad = static_cast<int>(i);
            return true;
        }
    }
    ReportError("no scene named \"" + std::string(name) + "\" in the build", kEngineContext);
    return false;
}

// The whole tree moves, because a scene owns its objects through the root. A root's activity does
// not depend on its scene, so no lifecycle callbacks are needed.
void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    if (root->_scene != _kept.get()) {
        Reparent(*root, nullptr, *_kept);
    }
}

// --- Objects ------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    Scene& scene = parent != nullptr ? *parent->_scene : *_active;
    std::unique_ptr<SceneObject> made(new SceneObject(*this, scene, std::move(name)));
    ++_objectCount;
    SceneObject& object = *made;
    object._activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    object._building = _buildDepth > 0 || (parent != nullptr && parent->_building);
    if (object._building) {
        _built.push_back(&object);
    }
    object._parent = parent;
    (parent != nullptr ? parent->_children : scene._roots).push_back(std::move(made));
    OrderChanged();
    return object;
}

void Engine::ReserveInstantiation(std::size_t objects, std::string_view what) {
    const char* limit = nullptr;
    std::size_t value = 0;
    if (_instantiatedThisFrame + objects > _objectLimits.instantiatedPerFrame) {
        limit = "objects instantiated in one frame";
        value = _objectLimits.instantiatedPerFrame;
    } else if (_objectCount + objects > _objectLimits.alivePerEngine) {
        limit = "objects alive in one engine";
        value = _objectLimits.alivePerEngine;
    }
    if (limit == nullptr) {
        _instantiatedThisFrame += objects;
        return;
    }
    std::string message = "instantiating " + std::string(what) + " (" + std::to_string(objects) +
                          (objects == 1 ? " object" : " objects") +
                          ") refused: past the limit of " + std::to_string(value) + " " + limit;
    // One line a frame: a template copying itself refuses once from each of its copies.
    if (_refusedThisFrame++ == 0) {
        ReportError(message, kEngineContext);
    }
    throw InstantiationRefused(message);
}

void Engine::Destroy(SceneObject* object) {
    if (object == nullptr || object->_destroying) {
        return;
    }
    // This call lists just the top, while the walk below marks the descendants too, so a later
    // Destroy of a child returns early and the tree is freed once.
    object->_destroying = true;
    _destroyedObjects.push_back(object);
    ++_structureVersion;
    // The whole tree stops now: no more updates, no more routine steps.
    std::vector<SceneObject*> pending{object};
    while (!pending.empty()) {
        SceneObject* at = pending.back();
        pending.pop_back();
        at->_destroying = true;
        for (const auto& component : at->_components) {
            component->_halted = true;
            _routines.StopAll(component.get());
        }
        for (const auto& child : at->_children) {
            pending.push_back(child.get());
        }
    }
}

void Engine::Destroy(Component* component) {
    if (component == nullptr || component->_destroying) {
        return;
    }
    // _destroying stops Refresh from touching the component, so its final OnDisable comes from the
    // removal itself; _halted stops Start, Update and FixedUpdate at once.
    component->_destroying = true;
    component->_halted = true;
    _destroyedComponents.push_back(component);
    ++_structureVersion;
    _routines.StopAll(component);
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    std::size_t objects = 0;
    std::vector<const SceneObject*> pending{&original};
    while (!pending.empty()) {
        const SceneObject* at = pending.back();
        pending.pop_back();
        ++objects;
        for (const auto& child : at->_children) {
            pending.push_back(child.get());
        }
    }
    ReserveInstantiation(objects, "\"" + original.name + "\"");
    BuildScope scope(*this);
    CloneMap map;
    std::vector<Component*> copies;
    // Copied as a root first, so copying into the original's own tree cannot copy the copy.
    SceneObject& copy = CopyTree(original, nullptr, map, copies);
    if (parent != nullptr) {
        copy.SetParent(parent, false);
    }
    for (Component* component : copies) {
        Invoke(*component, [&] { component->RemapReferences(map); });
    }
    return copy;
}

SceneObject& Engine::CopyTree(const SceneObject& original, SceneObject* parent, CloneMap& map,
                              std::vector<Component*>& copies) {
    SceneObject& copy = CreateObject(original.name, parent);
    copy.tag = original.tag;
    copy._activeSelf = original._activeSelf;
    // Replaces the value from CreateObject, which did not know the copied _activeSelf.
    copy._activeInHierarchy = copy._activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    copy._transform.SetLocalPose(original._transform);
    map.Add(original, copy);
    for (const auto& component : original._components) {
        std::unique_ptr<Component> cloned;
        Invoke(*component, [&] { cloned = component->Clone(); });
        if (cloned == nullptr) {
            ReportError("cannot be copied: " + component->TypeName() + " has no Clone",
                        component->Context());
            continue;
        }
        map.Add(*component, *cloned);
        copies.push_back(copy.AttachComponent(std::move(cloned)));
    }
    // The count is taken up front and children are reached by index: those a Clone adds to the
    // original meanwhile are not copied, and growth of the vector does not upset the walk.
    const std::size_t childCount = original._children.size();
    for (std::size_t i = 0; i < childCount; ++i) {
        CopyTree(*original._children[i], &copy, map, copies);
    }
    return copy;
}

Engine::BuildScope::BuildScope(Engine& engine) : _engine(engine) {
    ++_engine._buildDepth;
}

Engine::BuildScope::~BuildScope() {
    // Builds may nest; only the outermost one wakes what was built, so an Instantiate inside a
    // scene build waits for the whole scene.
    if (--_engine._buildDepth == 0) {
        _engine.FinishBuild();
    }
}

void Engine::FinishBuild() {
    // Taken out first, since the Awake calls below may create objects or start a build of their
    // own.
    std::vector<SceneObject*> built = std::move(_built);
    _built.clear();
    // The tops of the new trees: objects built under an object that was built too are reached
    // through it.
    std::vector<SceneObject*> tops;
    for (SceneObject* object : built) {
        // For a built A with a built child B, A is a top and B is not. The flags are cleared in a
        // separate loop because clearing A's first would make B look like a top as well, and its
        // components would be gathered twice.
        if (object->_parent == nullptr || !object->_parent->_building) {
            tops.push_back(object);
        }
    }
    for (SceneObject* object : built) {
        object->_building = false;
    }
    // The components are gathered before the first one wakes, so callbacks that alter the trees
    // cannot disturb the walk.
    std::vector<Component*> waking;
    for (SceneObject* top : tops) {
        top->VisitComponents(false, [&](Component& component) {
            waking.push_back(&component);
            return false;
        });
    }
    for (Component* component : waking) {
        Refresh(*component);
    }
}

// --- Lifecycle ----------------------------------------------------------------------------

// Brings a component's lifecycle in line with its flags. Idempotent, so a callback that changes
// activity or enabling from inside another callback leaves everything consistent.
void Engine::Refresh(Component& component) {
    if (_tearingDown || component._destroying) {
        return;
    }
    const auto active = [&] {
        const SceneObject& object = *component._object;
        return object._activeInHierarchy && !object._building && !object._destroying;
    };
    if (!component._awoken && active()) {
        component._awoken = true;
        Invoke(component, [&] { component.Awake(); });
    }
    const bool shouldBeOn = component._awoken && component._enabled && active();
    if (shouldBeOn && !component._on) {
        component._on = true;
        QueueStart(component);
        Invoke(component, [&] { component.OnEnable(); });
    } else if (!shouldBeOn && component._on) {
        component._on = false;
        Invoke(component, [&] { component.OnDisable(); });
    }
}

void Engine::QueueStart(Component& component) {
    // The two flags keep a component from being queued twice and from starting again after a
    // disable and enable.
    if (!component._started && !component._inStartQueue) {
        component._inStartQueue = true;
        _startQueue.push_back(&component);
    }
}

void Engine::PropagateActivity(SceneObject& object) {
    std::vector<Component*> changed = std::move(_activityBuffer);
    changed.clear();
    const auto walk = [&](auto& self, SceneObject& at, bool parentActive) -> void {
        const bool active = parentActive && at._activeSelf;
        if (active == at._activeInHierarchy) {
            return;  // nothing below changes either
        }
        at._activeInHierarchy = active;
        ++_structureVersion;
        for (const auto& component : at._components) {
            changed.push_back(component.get());
        }
        for (const auto& child : at._children) {
            self(self, *child, active);
        }
    };
    walk(walk, object, object._parent == nullptr || object._parent->_activeInHierarchy);
    for (Component* component : changed) {
        if (!component->_object->_activeInHierarchy) {
            _routines.StopAll(component);
        }
        Refresh(*component);
    }
    changed.clear();
    if (changed.capacity() > _activityBuffer.capacity()) {
        _activityBuffer = std::move(changed);
    }
}

void Engine::Reparent(SceneObject& object, SceneObject* parent, Scene& scene) {
    std::unique_ptr<SceneObject> owned = Detach(object);
    object._parent = parent;
    (parent != nullptr ? parent->_children : scene._roots).push_back(std::move(owned));
    // A tree moved out from under a destroyed object survives, unless destroyed itself.
    const auto walk = [&](auto& self, SceneObject& at, bool parentDestroying) -> void {
        at._scene = &scene;
        at._destroying = parentDestroying ||
                         std::find(_destroyedObjects.begin(), _destroyedObjects.end(), &at) !=
                             _destroyedObjects.end();
        for (const auto& child : at._children) {
            self(self, *child, at._destroying);
        }
    };
    walk(walk, object, parent != nullptr && parent->_destroying);
    OrderChanged();
}

std::unique_ptr<SceneObject> Engine::Detach(SceneObject& object) {
    auto& siblings = object._parent != nullptr ? object._parent->_children : object._scene->_roots;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& sibling) { return sibling.get() == &object; });
    if (at == siblings.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(*at);
    siblings.erase(at);
    object._parent = nullptr;
    OrderChanged();
    return owned;
}

std::vector<std::unique_ptr<SceneObject>> Engine::DetachAll(const std::vector<SceneObject*>& tops) {
    // Each list of siblings is walked once, however many of its members leave: a scene of many
    // roots unloads in linear time, where detaching one by one would search and shift the list
    // for each.
    std::unordered_map<const SceneObject*, std::size_t> leaving;
    leaving.reserve(tops.size());
    std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        SceneObject& top = *tops[i];
        leaving.emplace(&top, i);
        lists.push_back(top._parent != nullptr ? &top._parent->_children : &top._scene->_roots);
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    std::vector<std::unique_ptr<SceneObject>> owned(tops.size());
    for (auto* siblings : lists) {
        // Kept siblings slide forward in place. With siblings a, b, c, d and tops c, a: a goes to
        // owned[1], b to slot 0, c to owned[0], d to slot 1, and the resize leaves b, d.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < siblings->size(); ++i) {
            std::unique_ptr<SceneObject>& sibling = (*siblings)[i];
            if (const auto found = leaving.find(sibling.get()); found != leaving.end()) {
                sibling->_parent = nullptr;
                owned[found->second] = std::move(sibling);
            } else {
                if (kept != i) {
                    (*siblings)[kept] = std::move(sibling);
                }
                ++kept;
            }
        }
        siblings->resize(kept);
    }
    _orderDirty = true;
    return owned;  // in the order of tops
}

// Drops the pointers the engine keeps to a component that is going away. The component's own flags
// tell whether a list can contain it, which spares a search in the common case.
void Engine::Forget(Component& component) {
    component.Expire();
    if (_tearingDown) {
        return;
    }
    _routines.StopAll(&component);
    if (component._inStartQueue) {
        std::erase(_startQueue, &component);
    }
    if (component._destroying) {
        std::erase(_destroyedComponents, &component);
    }
    OrderChanged();
}

void Engine::Forget(SceneObject& object) {
    object.Expire();
    --_objectCount;
    if (_tearingDown) {
        return;
    }
    if (object._destroying) {
        std::erase(_destroyedObjects, &object);
    }
    if (object._building) {
        std::erase(_built, &object);
    }
    OrderChanged();
}

// Disables every component of the trees, then destroys them, then frees the trees. The trees
// must not nest.
void Engine::DestroyTrees(const std::vector<SceneObject*>& tops) {
    std::vector<Component*> components;
    for (SceneObject* top : tops) {
        top->VisitComponents(true, [&](Component& component) {
            components.push_back(&component);
            return false;
        });
    }
    for (Component* component : components) {
        _routines.StopAll(component);
        if (component->_on) {
            component->_on = false;
            Invoke(*component, [&] { component->OnDisable(); });
        }
    }
    for (Component* component : components) {
        if (component->_awoken) {
            Invoke(*component, [&] { component->OnDestroy(); });
        }
    }
    if (_tearingDown) {
        return;  // the caller frees everything at once
    }
    DetachAll(tops);  // the returned owners free the trees here
}

void Engine::DestroyComponentNow(Component& component) {
    _routines.StopAll(&component);
    if (component._on) {
        component._on = false;
        Invoke(component, [&] { component.OnDisable(); });
    }
    if (component._awoken) {
        Invoke(component, [&] { component.OnDestroy(); });
    }
    auto& list = component._object->_components;
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    if (at != list.end()) {
        std::unique_ptr<Component> owned = std::move(*at);
        list.erase(at);
        Forget(*owned);
    }
}

void Engine::RemoveDestroyed() {
    // Callbacks may request further destroys, which land in the emptied lists and are taken by the
    // next pass. Requests left after the last pass stay listed for a later frame.
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        if (_destroyedObjects.empty() && _destroyedComponents.empty()) {
            return;
        }
        std::vector<Component*> components = std::move(_destroyedComponents);
        _destroyedComponents.clear();
        for (Component* component : components) {
            // Those on a destroyed object go with it.
            if (!component->_object->_destroying) {
                DestroyComponentNow(*component);
            }
        }
        std::vector<SceneObject*> objects = std::move(_destroyedObjects);
        _destroyedObjects.clear();
        std::vector<SceneObject*> tops;
        for (SceneObject* object : objects) {
            // With a destroyed parent A and its separately destroyed child B both listed, only A
            // is a top; B goes with it, which keeps the trees from nesting as DestroyTrees
            // requires.
            if (object->_parent == nullptr || !object->_parent->_destroying) {
                tops.push_back(object);
            }
        }
        // Objects in those trees that are still listed must not be freed twice.
        for (SceneObject* top : tops) {
            top->_destroying = true;
        }
        DestroyTrees(tops);
    }
}

void Engine::UnloadScene(Scene& scene) {
    // OnDestroy may create objects in the dying scene; they go with it too.
    for (int pass = 0; pass < kMaxDestroyPasses && !scene._roots.empty(); ++pass) {
        // DestroyTrees takes these roots out of the scene's list, so a second pass happens only if
        // callbacks added new ones.
        std::vector<SceneObject*> tops;
        for (const auto& root : scene._roots) {
            root->_destroying = true;
            tops.push_back(root.get());
        }
        DestroyTrees(tops);
    }
}

// --- Frame --------------------------------------------------------------------------------

void Engine::Tick(float dt) {
    // A nested frame would walk and free lists that the outer one is still using.
    if (_ticking) {
        ReportError("Tick called during a frame; ignored", kEngineContext);
        return;
    }
    TickScope scope(*this);
    AdvanceClock(dt);
    LoadRequestedScene();  // 1
    RunStarts();           // 2
    RunFixedSteps();       // 3
    RunInput();            // 4
    RunUpdates();          // 5
    ResumeRoutines();      // 6
    EndFrame();            // 7
}

void Engine::AdvanceClock(float dt) {
    const float unscaled = (std::isfinite(dt) && dt > 0) ? dt : 0.0f;
    _time._unscaledDeltaTime = unscaled;
    _time._unscaledTime += unscaled;
    _time._deltaTime = unscaled * _time._timeScale;
    _time._time += _time._deltaTime;
    ++_time._frameCount;
    _instantiatedThisFrame = 0;
}

void Engine::LoadRequestedScene() {
    if (!_requestedLoad) {
        return;
    }
    const int index = *std::exchange(_requestedLoad, std::nullopt);
    UnloadScene(*_active);
    _active = std::make_unique<Scene>(_buildList[index].name, index);
    OrderChanged();
    {
        BuildScope scope(*this);
        ReportingCall(
            [&] {
                if (_buildList[index].build) {
                    _buildList[index].build(*this);
                }
            },
            [&](std::string_view message) {
                ReportError(message, "scene " + _buildList[index].name);
            });
    }
    RunHooks(Hook::SceneLoaded);
}

void Engine::RunStarts() {
    // Components enabled during this phase wait for the next frame's.
    std::swap(_startBatch, _startQueue);
    for (Component* component : _startBatch) {
        component->_inStartQueue = false;
    }
    for (Component* component : _startBatch) {
        // Those disabled meanwhile are queued again by their next OnEnable.
        if (!component->_started && component->_on && !component->_halted) {
            component->_started = true;
            Invoke(*component, [&] { component->Start(); });
        }
    }
    _startBatch.clear();
}

void Engine::RunFixedSteps() {
    const double step = _time._fixedDeltaTime;
    // A small tolerance, so 0.02 s of frames accumulated in float steps still makes a step.
    const double tolerance = step * 1e-6;
    if (_time._time - _time._fixedTime > kMaxFixedCatchUpSeconds) {
        _time._fixedTime = _time._time - kMaxFixedCatchUpSeconds;
    }
    while (_time._time - _time._fixedTime + tolerance >= step) {
        _time._fixedTime += step;
        _time._inFixedStep = true;
        RebuildOrderIfNeeded();
        _dispatchDirty |= DispatchEach(_fixedOrder, [](Component& component) {
            component.FixedUpdate();
            return component._lacksFixedUpdate;
        });
        RunHooks(Hook::FixedStep);
        RunHooks(Hook::AfterFixedStep);
        _time._inFixedStep = false;
    }
    RunHooks(Hook::AfterFixedSteps);
}

void Engine::RunInput() {
    _input.BeginFrame();
    RunHooks(Hook::Input);
}

void Engine::RunUpdates() {
    RebuildOrderIfNeeded();
    // _order is only rebuilt at the start of a phase, and nothing is freed before phase 7, so
    // this walk is the snapshot the phase began with.
    _dispatchDirty |= DispatchEach(_updateOrder, [](Component& component) {
        component.Update();
        return component._lacksUpdate;
    });
    RunHooks(Hook::AfterUpdate);
}

template <typename Call>
bool Engine::DispatchEach(const std::vector<Component*>& order, Call call) {
    // The guard spans the walk instead of each call: the common frame, where nothing throws,
    // then keeps nothing per component on the stack for a handler. A component that throws is
    // reported with its context, and the walk goes on with the next one.
    Component* const* const items = order.data();
    const std::size_t count = order.size();
    bool lacking = false;
    std::size_t next = 0;
    while (next < count) {
        try {
            for (; next < count; ++next) {
                Component& component = *items[next];
                // Checked at each call, not when the walk is built: an earlier callback of this
                // walk may have disabled, deactivated or destroyed it.
                if (component._started && component._on && !component._halted) {
                    lacking |= call(component);
                }
            }
        } catch (...) {
            Component& failed = *items[next++];
            ReportingCall(
                [] { throw; },
                [&](std::string_view message) { ReportError(message, failed.Context()); });
        }
    }
    return lacking;
}

void Engine::ResumeRoutines() {
    _routines.ResumeFrame(static_cast<float>(_time._time), _time._frameCount);
}

void Engine::EndFrame() {
    _routines.ResumeEndOfFrame(_time._frameCount);
    RemoveDestroyed();
    if (_refusedThisFrame > 1) {
        ReportError(std::to_string(_refusedThisFrame - 1) +
                        " more instantiations refused in this frame, past the same limits",
                    kEngineContext);
    }
    _refusedThisFrame = 0;
}

void Engine::RebuildOrderIfNeeded() {
    // A changed hierarchy needs the full walk and makes the two dispatch lists stale as well; a
    // component found to lack an update just needs the existing order filtered again.
    if (_orderDirty) {
        _orderDirty = false;
        _dispatchDirty = true;
        _order.clear();
        for (Scene* scene : {_active.get(), _kept.get()}) {
            for (const auto& root : scene->_roots) {
                AppendOrder(*root);
            }
        }
    }
    if (!_dispatchDirty) {
        return;
    }
    // Components whose type turned out to have no Update or FixedUpdate (the default ran once)
    // are left out of that phase's walk; the order among the others stays hierarchy order.
    _dispatchDirty = false;
    _updateOrder.clear();
    _fixedOrder.clear();
    for (Component* component : _order) {
        if (!component->_lacksUpdate) {
            _updateOrder.push_back(component);
        }
        if (!component->_lacksFixedUpdate) {
            _fixedOrder.push_back(component);
        }
    }
}

// An object's components come before those of its children, so parents update before their
// children.
void Engine::AppendOrder(SceneObject& object) {
    for (const auto& component : object._components) {
        _order.push_back(component.get());
    }
    for (const auto& child : object._children) {
        AppendOrder(*child);
    }
}

}  // namespace vornik::engine
