#pragma once

// Names for an enum's values in scene files. Give an enum names with a function found by
// argument-dependent lookup, next to the enum:
//
//     enum class HammerColor { yellow, green, red };
//     inline constexpr scene_data::EnumName<HammerColor> kHammerColorNames[] = {
//         {"yellow", HammerColor::yellow}, {"green", HammerColor::green}, {"red",
//         HammerColor::red}};
//     constexpr std::span<const scene_data::EnumName<HammerColor>> EnumNames(HammerColor) {
//         return kHammerColorNames;
//     }
//
// Scene files then write "green" (or the number 1). An enum without EnumNames is read from its
// number only.

#include <span>
#include <string_view>

namespace vornik::scene_data {

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

}  // namespace vornik::scene_data
