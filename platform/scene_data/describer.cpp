/*
 * Both functions always throw std::logic_error, and the Describer templates rely on that to stop
 * before they add or change an entry.
 */
#include "platform/scene_data/describer.h"

namespace vornik::scene_data::detail {

void DuplicateName(std::string_view type, std::string_view what, std::string_view name) {
    throw std::logic_error(std::string(type) + " describes the " + std::string(what) + " \"" +
                           std::string(name) + "\" twice; each name must be unique");
}

// Called by Describer::Valid when the last field has no readValid, which Add sets only for types
// with kHasValidRange.
void NoValidRange(std::string_view type, std::string_view field) {
    throw std::logic_error(std::string(type) + " gives the field \"" + std::string(field) +
                           "\" a valid range, but only numbers, vectors and lists of points "
                           "take one");
}

}  // namespace vornik::scene_data::detail
