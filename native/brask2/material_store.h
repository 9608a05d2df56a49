#pragma once

// The materials the renderer knows, by id. Ids are handed out 0, 1, 2, ... in the order materials
// are added and stay valid until Clear; nothing is ever removed one by one, because the players
// keep their ids for their whole life. Not locked: the renderer is called from one thread.

#include <memory>
#include <vector>

#include "native/brask2/material.h"

namespace vornik::brask2 {

class MaterialStore {
  public:
    int Add(std::unique_ptr<const Material> material);
    // Replaces the material behind an id; false when the id names none.
    bool Replace(int id, std::unique_ptr<const Material> material);
    const Material* Find(int id) const;  // null for an unknown id
    int Count() const { return static_cast<int>(_materials.size()); }
    void Clear() { _materials.clear(); }

  private:
    std::vector<std::unique_ptr<const Material>> _materials;
};

}  // namespace vornik::brask2
