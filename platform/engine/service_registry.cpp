/*
 * Destroys the kept services newest first, taking each off the list before its destructor runs.
 */
#include "platform/engine/service_registry.h"

namespace vornik::engine {

void ServiceRegistry::DestroyAll() {
    _destroying = true;
    while (!_slots.empty()) {
        const Slot slot = _slots.back();
        _slots.pop_back();
        slot.destroy(slot.service);
    }
    _destroying = false;
}

}  // namespace vornik::engine
