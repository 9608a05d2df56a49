#pragma once

// Per-engine state of modules the engine does not know (a physics world, the key-value store,
// the game's status), one of each type, owned here: the engine makes a service on first use and
// destroys them all after every object, in reverse order of making.

#include <vector>

#include "platform/log/programmer_error.h"

namespace vornik::engine {

class ServiceRegistry {
  public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    template <typename T>
    T* Find() const {
        for (const Slot& slot : _slots) {
            if (slot.key == TypeKey<T>()) {
                return static_cast<T*>(slot.service);
            }
        }
        return nullptr;
    }

    // Takes ownership of `made`, which Find<T> did not find.
    template <typename T>
    T& Keep(T* made) {
        // A service made while the others go would never be destroyed, or be destroyed twice.
        VORNIK_ASSERT(!_destroying, "a service was asked for while the engine's services end");
        _slots.push_back(
            Slot{TypeKey<T>(), made, [](void* service) { delete static_cast<T*>(service); }});
        return *made;
    }

    // Newest first. Each leaves the list before it goes, so a service's destructor finds only
    // those still alive (the older ones).
    void DestroyAll();

  private:
    struct Slot {
        const void* key;
        void* service;
        void (*destroy)(void*);
    };

    template <typename T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    std::vector<Slot> _slots;
    bool _destroying = false;
};

}  // namespace vornik::engine
