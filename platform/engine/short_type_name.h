#pragma once

// A C++ type's name without namespaces or enclosing classes, as the engine names component types
// in its log lines and scene files name them: "MobileHapticsVibration" for
// vornik::playback::MobileHapticsVibration. Namespaces inside template arguments stay.

#include <string>
#include <typeinfo>

namespace vornik::engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace vornik::engine
