/*
 * Holds the component types and asset kinds known to one engine. Descriptors are indexed by name
 * for scene files and by type for live components, with a list for registration order; Add fills
 * all three together so that they agree. Asset kinds sit in a separate list, searched by C++ type.
 */
#include "platform/scene_data/component_registry.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/haptic_renderer/text_asset.h"

namespace vornik::scene_data {

ComponentRegistry::ComponentRegistry() {
    AddAssetKind<haptic_renderer::TextAsset>("text", [](const std::filesystem::path& file) {
        return haptic_renderer::LoadTextAsset(file);
    });
}

// Stores the descriptor's address rather than a copy, so it must outlive the registry.
const ComponentDescriptor& ComponentRegistry::Add(const ComponentDescriptor& descriptor) {
    if (const auto found = _byName.find(descriptor.typeName()); found != _byName.end()) {
        // The same type under its known name is a repeat, and the first descriptor is returned; a
        // different type throws before any index has changed.
        if (found->second->type() != descriptor.type()) {
            throw std::logic_error("two component types are named " + descriptor.typeName() +
                                   "; scene files could not tell them apart");
        }
        return *found->second;
    }
    _byName.emplace(descriptor.typeName(), &descriptor);
    _byType.emplace(descriptor.type(), &descriptor);
    _ordered.push_back(&descriptor);
    return descriptor;
}

const ComponentDescriptor* ComponentRegistry::Find(std::string_view typeName) const {
    const auto found = _byName.find(typeName);
    return found != _byName.end() ? found->second : nullptr;
}

const ComponentDescriptor* ComponentRegistry::Find(const engine::Component& component) const {
    // typeid on the reference gives the object's dynamic type, so a class derived from a
    // registered one isn't found unless it was added itself.
    const auto found = _byType.find(std::type_index(typeid(component)));
    return found != _byType.end() ? found->second : nullptr;
}

void ComponentRegistry::AddAssetKind(AssetKind kind) {
    for (AssetKind& known : _assetKinds) {
        if (known.type == kind.type) {
            // A later kind for the same type takes the earlier one's place, so each type has at
            // most one loader.
            known = std::move(kind);
            return;
        }
    }
    _assetKinds.push_back(std::move(kind));
}

const AssetKind* ComponentRegistry::FindAssetKind(std::type_index type) const {
    for (const AssetKind& kind : _assetKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

ComponentRegistry& Registry(engine::Engine& engine) {
    return engine.Service<ComponentRegistry>();
}

}  // namespace vornik::scene_data
