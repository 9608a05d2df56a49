/*
 * Keeps the hooks of every point in one list, which a run walks in order, calling those that
 * match. Runs and removals share a depth counter, so entries are erased only between walks.
 */
#include "platform/engine/hook_list.h"

#include <utility>

#include "platform/engine/reporting_call.h"
#include "platform/log/log.h"

namespace vornik::engine {

HookId HookList::Add(Hook point, std::string name, std::function<void(Engine&)> callback) {
    const std::uint64_t id = _nextId++;
    _entries.push_back(
        std::make_unique<Entry>(Entry{id, point, std::move(name), std::move(callback)}));
    return HookId{id};
}

void HookList::Remove(HookId id) {
    for (auto& entry : _entries) {
        if (entry->id == id.id) {
            entry->removed = true;
            _removed = true;
        }
    }
    Compact();
}

void HookList::Compact() {
    // When a hook starts another Run, the inner exit lowers the depth from 2 to 1, so nothing
    // shifts under the outer walk's index.
    if (_depth == 0 && _removed) {
        std::erase_if(_entries, [](const auto& entry) { return entry->removed; });
        _removed = false;
    }
}

void HookList::Run(Hook point, Engine& engine, log::Logger& logger) {
    ++_depth;
    // Entries are heap-allocated, so one added during the walk moves none of these.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = _entries[i].get();
        if (entry->point != point || entry->removed || !entry->callback) {
            continue;
        }
        // A callback may remove its own hook: the entry, with the name logged on failure, stays
        // allocated until Compact.
        ReportingCall([&] { entry->callback(engine); },
                      [&](std::string_view message) {
                          logger.Write(log::Level::Error, message, entry->name);
                      });
    }
    // Must come before Compact, which erases nothing while the depth is above zero.
    --_depth;
    Compact();
}

}  // namespace vornik::engine
