#pragma once

// The id of an animator parameter: FNV-1a over the name's bytes, 32 bits, read as a signed int.
// Fixed by definition, so a hash computed once (at creation, in a test, by another build) keeps
// naming the same parameter in every run.

#include <cstdint>
#include <string_view>

namespace vornik::animation {

constexpr int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace vornik::animation
