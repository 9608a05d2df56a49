#pragma once

// Parsing the JSON of our data files (scenes, templates, clips, controllers), comments allowed.
// The error says where the problem is: nlohmann's own text does for syntax errors, but not for a
// number too large for a double, which would otherwise leave the reader to search the file.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vornik::scene_data {

// The document, or none with the error's text in `error`.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace vornik::scene_data
