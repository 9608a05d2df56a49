#pragma once

// Internal to scene data: reading and parsing scene and template files into documents, each
// template file once per engine, and reporting what went wrong as load errors.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_data/document.h"
#include "platform/scene_data/load_error.h"

namespace vornik::scene_data {

// The template files an engine has read, by path, read once each.
class TemplateLibrary {
  public:
    // The parsed file, or null (having reported why) when it cannot be read or parsed.
    std::shared_ptr<detail::Document> Document(const std::filesystem::path& file,
                                               std::vector<LoadError>* errors);

  private:
    std::map<std::string, std::shared_ptr<detail::Document>> _documents;
};

// A scene or template file's text, or none after reporting why (kMaxSceneFileBytes at most).
std::optional<std::string> ReadDocumentText(const std::filesystem::path& file,
                                            std::vector<LoadError>* errors);
// Parses a file's text into a document; null (having reported why) when it cannot.
std::shared_ptr<detail::Document> ParseDocument(std::string_view text, std::string display,
                                                std::vector<LoadError>* errors);
void Report(std::vector<LoadError>* errors, LoadError error);

}  // namespace vornik::scene_data
