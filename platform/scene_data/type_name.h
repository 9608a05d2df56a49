#pragma once

// A C++ type's name without namespaces or enclosing classes, as the engine names component
// types: "MobileHapticsVibration" for vornik::playback::MobileHapticsVibration.

#include <string>
#include <typeinfo>

namespace vornik::scene_data {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace vornik::scene_data
