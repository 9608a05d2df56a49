/*
 * Turns a scene or template file into an indexed Document in two steps, reading the text and then
 * parsing it, with failures sent through Report and answered by an empty result. TemplateLibrary
 * chains both steps and keeps the parsed documents, so later requests for a path share one
 * Document and whatever is recorded in it.
 */
#include "platform/scene_data/document_loading.h"

#include "platform/files/read_file.h"
#include "platform/log/log.h"
#include "platform/scene_data/assets_folder.h"
#include "platform/scene_data/json_text.h"
#include "platform/scene_data/scene_file.h"
#include "platform/scene_data/scene_reader.h"

namespace vornik::scene_data {

using nlohmann::json;

// A null list means the caller wants no reports: the error is then neither logged nor stored.
// Otherwise logging comes first, since the push moves the error away.
void Report(std::vector<LoadError>* errors, LoadError error) {
    if (errors == nullptr) {
        return;
    }
    log::Error(error.Text(), error.file);
    errors->push_back(std::move(error));
}

std::optional<std::string> ReadDocumentText(const std::filesystem::path& file,
                                            std::vector<LoadError>* errors) {
    files::ReadResult read = files::ReadFile(file, kMaxSceneFileBytes);
    if (!read) {
        Report(errors, LoadError{DisplayPath(file), "", "",
                                 "cannot read the file: " + read.error->Describe()});
        return std::nullopt;
    }
    return std::move(read.contents);
}

std::shared_ptr<detail::Document> ParseDocument(std::string_view text, std::string display,
                                                std::vector<LoadError>* errors) {
    auto document = std::make_shared<detail::Document>();
    document->display = std::move(display);
    std::string error;
    std::optional<json> root = ParseJsonText(text, error);
    if (!root) {
        Report(errors, LoadError{document->display, "", "", "malformed JSON: " + error});
        return nullptr;
    }
    document->root = std::move(*root);
    if (!document->root.is_object()) {
        Report(errors, LoadError{document->display, "", "",
                                 "the file must hold an object {\"objects\": [...], "
                                 "\"templates\": [...]}, not " +
                                     DescribeJson(document->root)});
        return nullptr;
    }
    // Indexing waits until root sits in the heap-held document, because templateNodes keeps raw
    // pointers to JSON nodes and moving root afterwards could leave them dangling.
    SceneReader::Index(*document, errors);
    return document;
}

std::shared_ptr<detail::Document> TemplateLibrary::Document(const std::filesystem::path& file,
                                                            std::vector<LoadError>* errors) {
    // Normalising is purely textual: "ui/./a.json" and "ui/a.json" share one entry, but a relative
    // and an absolute path to the same file do not.
    const std::string key = file.lexically_normal().generic_string();
    if (const auto found = _documents.find(key); found != _documents.end()) {
        return found->second;
    }
    const std::optional<std::string> text = ReadDocumentText(file, errors);
    if (!text) {
        return nullptr;
    }
    std::shared_ptr<detail::Document> document = ParseDocument(*text, DisplayPath(file), errors);
    // A failure is not remembered, so the next request reads the file again and reports again.
    // Stray "objects" are reported but do not reject the document; cache hits skip that report.
    if (document != nullptr) {
        if (document->root.contains("objects")) {
            Report(errors, LoadError{document->display, "", "",
                                     "a template file's \"objects\" would never be live; "
                                     "describe them under \"templates\""});
        }
        _documents.emplace(key, document);
    }
    return document;
}

}  // namespace vornik::scene_data
