#include "platform/engine/short_type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vornik::engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
    std::free(demangled);
    const std::size_t templateStart = name.find('<');
    const std::size_t scope = name.rfind("::", templateStart);
    if (scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return name;
}

}  // namespace vornik::engine
