#pragma once

// A value derived from where things are (a component found on an object or its parent), kept
// until the engine's structure next changes (Engine::structureVersion), so a lookup made every
// frame searches only after objects or components changed. A copy starts empty: what the
// original found belongs to the original.

#include <cstdint>
#include <utility>

namespace vornik::engine {

template <typename T>
class StructureCache {
  public:
    StructureCache() = default;
    StructureCache(const StructureCache&) noexcept {}
    StructureCache& operator=(const StructureCache&) noexcept {
        _version = kNone;
        return *this;
    }

    // The value found for this version of the structure, found again with find() when the
    // structure has changed since.
    template <typename EngineT, typename Find>
    const T& Get(const EngineT& engine, Find&& find) const {
        if (_version != engine.structureVersion()) {
            _value = std::forward<Find>(find)();
            _version = engine.structureVersion();
        }
        return _value;
    }

  private:
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    mutable T _value{};
    mutable std::uint64_t _version = kNone;
};

}  // namespace vornik::engine
