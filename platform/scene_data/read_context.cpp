/*
 * Builds the two pieces of text that load errors share: the path of the field being read, joined
 * from the parts the active PathScopes pushed, and a short description of an offending JSON value.
 */
#include "platform/scene_data/read_context.h"

namespace vornik::scene_data {

std::string ReadContext::Path() const {
    std::string path;
    for (const std::string& part : _path) {
        // An index attaches without a dot: "materials", "[2]", "name" become "materials[2].name".
        if (!path.empty() && !part.starts_with("[")) {
            path += '.';
        }
        path += part;
    }
    return path;
}

std::string DescribeJson(const nlohmann::json& value) {
    constexpr std::size_t kShown = 40;
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            if (text.size() > kShown) {
                // dump() puts the string in quotes and the cut loses the closing one, so it is
                // added back. The 40 bytes include the opening quote.
                text = text.substr(0, kShown) + "...\"";
            }
            return "the string " + text;
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(value.size()) +
                   (value.size() == 1 ? " element" : " elements");
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

}  // namespace vornik::scene_data
