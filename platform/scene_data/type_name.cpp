#include "platform/scene_data/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vornik::scene_data {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    // The same rule as Component::TypeName, so a registered name is what the engine logs.
    const std::size_t templateStart = name.find('<');
    const std::size_t scope = name.rfind("::", templateStart);
    if (scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return name;
}

}  // namespace vornik::scene_data
