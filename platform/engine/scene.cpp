/*
 * The destructor is defined here because deleting the roots needs SceneObject to be complete.
 */
#include "platform/engine/scene.h"

#include "platform/engine/scene_object.h"

namespace vornik::engine {

Scene::~Scene() = default;

}  // namespace vornik::engine
