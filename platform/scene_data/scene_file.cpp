/*
 * Turns a path or a text into a LoadResult. Scenes are read and parsed into a document, then Build
 * runs a SceneReader that creates the objects in the engine and copies its ids and templates into
 * the result. Template files take their document from the engine's TemplateLibrary instead and
 * build no live objects. One list of errors passes through the steps in turn and moves into the
 * result last, so a load that stops early still returns what it found.
 */
#include "platform/scene_data/scene_file.h"

#include <fstream>
#include <sstream>

#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/scene_reader.h"

namespace vornik::scene_data {
namespace {

LoadResult Build(engine::Engine& engine, std::shared_ptr<detail::Document> document,
                 std::vector<LoadError> errors) {
    LoadResult result;
    if (document != nullptr) {
        SceneReader reader(engine, document, SceneReader::Mode::Scene, &errors);
        reader.BuildScene();
        for (const auto& [id, object] : reader.ids()) {
            result.objects.emplace(id, engine::Ref<engine::SceneObject>(object));
        }
        // A scene can refer to templates of other files, and made() holds those as well; comparing
        // the file name keeps them out of the result.
        for (const auto& made : reader.made()) {
            if (made->file() == document->display) {
                result.templates.emplace(made->id(), made);
            }
        }
    }
    result.errors = std::move(errors);
    return result;
}

}  // namespace

// Null means either that the id is unknown or that the object has been destroyed since.
engine::SceneObject* LoadResult::Object(std::string_view id) const {
    const auto found = objects.find(id);
    return found != objects.end() ? found->second.Get() : nullptr;
}

std::vector<std::string> LoadResult::ErrorTexts() const {
    std::vector<std::string> texts;
    for (const LoadError& error : errors) {
        texts.push_back(error.Text());
    }
    return texts;
}

std::filesystem::path ResolveSceneFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload makes a failed check count as not found instead of throwing. An
    // absolute path is returned unchecked, so a missing one is reported by the read that follows.
    if (file.is_absolute() || std::filesystem::exists(file, error)) {
        return file;
    }
    return AssetsFolder() / file;
}

LoadResult LoadSceneFile(engine::Engine& engine, const std::filesystem::path& file) {
    const std::filesystem::path resolved = ResolveSceneFile(file);
    std::vector<LoadError> errors;
    const std::optional<std::string> text = ReadDocumentText(resolved, &errors);
    if (!text) {
        return Build(engine, nullptr, std::move(errors));
    }
    auto document = ParseDocument(*text, DisplayPath(resolved), &errors);
    return Build(engine, std::move(document), std::move(errors));
}

LoadResult LoadSceneText(engine::Engine& engine, std::string_view text, std::string fileName) {
    std::vector<LoadError> errors;
    auto document = ParseDocument(text, std::move(fileName), &errors);
    return Build(engine, std::move(document), std::move(errors));
}

LoadResult LoadTemplateFile(engine::Engine& engine, const std::filesystem::path& file) {
    std::vector<LoadError> errors;
    LoadResult result;
    auto document = engine.Service<TemplateLibrary>().Document(ResolveSceneFile(file), &errors);
    if (document != nullptr) {
        SceneReader reader(engine, document, SceneReader::Mode::Scene, &errors);
        for (const auto& [id, node] : document->templateNodes) {
            if (auto made = reader.TemplateOf(document, id)) {
                result.templates.emplace(id, std::move(made));
            }
        }
    }
    result.errors = std::move(errors);
    return result;
}

engine::SceneSource SceneFile(std::filesystem::path file, std::string name) {
    // The name must be taken before the path is moved into the lambda.
    if (name.empty()) {
        name = file.stem().string();
    }
    return engine::SceneSource{std::move(name), [file = std::move(file)](engine::Engine& engine) {
                                   LoadSceneFile(engine, file);
                               }};
}

}  // namespace vornik::scene_data
