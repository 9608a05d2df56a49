#pragma once

// Scene and template files: JSON (comments allowed) naming objects, their components and
// field values, and templates. The format is described in docs/scene-files.md.
//
// Loading never throws for bad data: every problem becomes a LoadError, logged at error level
// (its text names the file, the object and the field) and returned; what is broken is skipped and
// the rest is built. A missing or malformed file builds nothing.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/load_error.h"
#include "platform/scene_data/template.h"

namespace vornik::scene_data {

// A larger scene or template file is not read. The largest we ship is under 100 KiB; a file of
// this size loads in about a second (docs/scene-files.md).
inline constexpr std::uintmax_t kMaxSceneFileBytes = 16 * 1024 * 1024;

struct LoadResult {
    std::vector<LoadError> errors;
    // The file's objects by id, as built (destroyed ones read null later).
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> objects;
    // The file's templates by id.
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;

    bool ok() const { return errors.empty(); }
    engine::SceneObject* Object(std::string_view id) const;
    std::vector<std::string> ErrorTexts() const;
};

// Builds the file's objects into the active scene (Awake and OnEnable run over them once the
// build ends, or when the caller's BuildScope closes). file: as given when it exists, else
// relative to the assets folder.
LoadResult LoadSceneFile(engine::Engine& engine, const std::filesystem::path& file);
// The same from text; fileName is how messages name it.
LoadResult LoadSceneText(engine::Engine& engine, std::string_view text, std::string fileName);
// A file of templates only: "objects" would never be live there and is reported.
LoadResult LoadTemplateFile(engine::Engine& engine, const std::filesystem::path& file);

// A build-list entry that builds the scene from the file each time it is loaded (edits between
// loads are seen). The name defaults to the file's stem.
engine::SceneSource SceneFile(std::filesystem::path file, std::string name = {});

// Where a scene path given on a command line or a build list is read from: the path itself when
// it names a file, else the path relative to the assets folder.
std::filesystem::path ResolveSceneFile(const std::filesystem::path& file);

}  // namespace vornik::scene_data
