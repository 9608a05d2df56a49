#pragma once

// A scene: the root objects of one loaded level or page, and the build list entries that make
// them. The core knows nothing of scene files: an entry is a builder that creates the scene's
// objects through the engine (the scene-data module makes builders from its files; tests and
// tools write them in code).

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vornik::engine {

class Engine;
class SceneObject;

// Creates a scene's objects. Runs inside an Engine::BuildScope: Awake and OnEnable run once it
// returns, over the whole scene in hierarchy order.
using SceneBuilder = std::function<void(Engine& engine)>;

struct SceneSource {
    std::string name;
    SceneBuilder build;
};

class Scene {
  public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    // Position in the build list; -1 for the engine's empty start scene and its kept objects.
    int buildIndex() const { return _buildIndex; }
    std::span<const std::unique_ptr<SceneObject>> roots() const { return _roots; }

  private:
    friend class Engine;
    friend class SceneObject;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _roots;  // in hierarchy order
};

}  // namespace vornik::engine
