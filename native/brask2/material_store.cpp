/*
 * Uses a material's index in one vector as its id, so Replace leaves other ids unchanged.
 */
#include "native/brask2/material_store.h"

namespace vornik::brask2 {

int MaterialStore::Add(std::unique_ptr<const Material> material) {
    _materials.push_back(std::move(material));
    return Count() - 1;
}

bool MaterialStore::Replace(int id, std::unique_ptr<const Material> material) {
    if (!Find(id)) {
        return false;
    }
    // This destroys the old material, so a pointer Find gave for this id dangles.
    _materials[static_cast<std::size_t>(id)] = std::move(material);
    return true;
}

const Material* MaterialStore::Find(int id) const {
    if (id < 0 || id >= Count()) {
        return nullptr;
    }
    return _materials[static_cast<std::size_t>(id)].get();
}

}  // namespace vornik::brask2
