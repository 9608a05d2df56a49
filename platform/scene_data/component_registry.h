#pragma once

// The component types and asset kinds that scene files of one engine may name. Each module
// registers its own in one call that the hosts make, never from static initialisers (the linker
// drops unreferenced objects of a static library, and with them such registrations):
//
//     void RegisterPlaybackComponents(scene_data::ComponentRegistry& registry) {
//         registry.Add<MobileHapticsVibration>();
//         registry.Add<MobileHapticsTexture>();
//     }
//     RegisterPlaybackComponents(scene_data::Registry(engine));
//
// Types are named as the engine names them (Component::TypeName: without namespaces).

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene_data/asset_kind.h"
#include "platform/scene_data/component_descriptor.h"
#include "platform/scene_data/describer.h"

namespace vornik::engine {
class Component;
class Engine;
}  // namespace vornik::engine

namespace vornik::scene_data {

class ComponentRegistry {
  public:
    // Knows the haptic materials' asset kind (haptic_renderer::TextAsset, "text") from the start.
    ComponentRegistry();

    // Adding a type again is harmless; another type under a name already taken is a programmer
    // error (std::logic_error).
    template <class T>
    const ComponentDescriptor& Add() {
        return Add(DescriptorOf<T>());
    }
    const ComponentDescriptor& Add(const ComponentDescriptor& descriptor);

    const ComponentDescriptor* Find(std::string_view typeName) const;
    // By the component's own (most derived) type; null when that type is not registered.
    const ComponentDescriptor* Find(const engine::Component& component) const;
    // In order of registration.
    std::span<const ComponentDescriptor* const> descriptors() const { return _ordered; }

    template <class A, class Load>
    void AddAssetKind(std::string name, Load load) {
        AddAssetKind(AssetKind{
            std::move(name), std::type_index(typeid(A)), [load](const std::filesystem::path& file) {
                return std::shared_ptr<const void>(std::shared_ptr<const A>(load(file)));
            }});
    }
    void AddAssetKind(AssetKind kind);
    const AssetKind* FindAssetKind(std::type_index type) const;

  private:
    std::map<std::string, const ComponentDescriptor*, std::less<>> _byName;
    std::map<std::type_index, const ComponentDescriptor*> _byType;
    std::vector<const ComponentDescriptor*> _ordered;
    std::vector<AssetKind> _assetKinds;
};

// The registry of an engine, made on first use (one per engine, like its other services).
ComponentRegistry& Registry(engine::Engine& engine);

}  // namespace vornik::scene_data
