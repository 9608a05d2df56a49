#pragma once

// The originals and copies of one Instantiate, so a copied component can point its references
// into the copy: a reference to something inside the copied tree maps to its copy, a reference
// to anything outside stays as it was.

#include <unordered_map>

#include "platform/engine/ref.h"

namespace vornik::engine {

class CloneMap {
  public:
    void Add(const RefTarget& original, RefTarget& copy) { _copies[&original] = &copy; }

    // The copy of original, or original itself when it is not part of the copied tree.
    template <typename T>
    T* Map(T* original) const {
        if (original == nullptr) {
            return nullptr;
        }
        const auto found = _copies.find(static_cast<const RefTarget*>(original));
        return found != _copies.end() ? static_cast<T*>(found->second) : original;
    }
    template <typename T>
    void Remap(Ref<T>& ref) const {
        if (T* target = ref.Get()) {
            ref = Ref<T>(Map(target));
        }
    }

  private:
    std::unordered_map<const RefTarget*, RefTarget*> _copies;
};

}  // namespace vornik::engine
