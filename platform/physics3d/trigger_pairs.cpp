/*
 * Turns the touching points of each step into enter and exit callbacks by comparing two lists of
 * pairs sorted by key. A scan must run as BeginScan, any number of Touching calls, then Deliver,
 * which makes the scan the current state before calling anyone. Callbacks can re-enter this class,
 * so state is updated before they run, membership is checked again before each pair, and the work
 * buffers are moved into locals meanwhile.
 */
#include "platform/physics3d/trigger_pairs.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace vornik::physics3d {

TriggerPairs::TriggerPairs(engine::Engine& engine, OrderOf orderOf)
    : _engine(engine), _orderOf(std::move(orderOf)) {
    // Room for a busy level from the start, so a run does not grow them midway.
    _overlaps.reserve(kRoom);
    _scanned.reserve(kRoom);
    _events.reserve(kRoom);
}

// Binary search, so the list must be sorted by key; _scanned is not until Deliver has sorted it.
bool TriggerPairs::Has(const std::vector<Overlap>& sorted, const Key& key) {
    const auto at = std::lower_bound(
        sorted.begin(), sorted.end(), key,
        [](const Overlap& overlap, const Key& wanted) { return overlap.key < wanted; });
    return at != sorted.end() && at->key == key;
}

TriggerPairs::Key TriggerPairs::KeyOf(const Collider& a, const Collider& b) const {
    const std::uint64_t x = _orderOf(a), y = _orderOf(b);
    return {std::min(x, y), std::max(x, y)};
}

bool TriggerPairs::Overlapping(const Collider& a, const Collider& b) const {
    // A collider not in the world has order 0, which identifies nobody, so no key may be built
    // from it.
    if (!Holds(a) || !Holds(b)) {
        return false;
    }
    return Has(_overlaps, KeyOf(a, b));
}

void TriggerPairs::BeginScan() {
    // Deliver swaps the lists, so this still holds the pairs of an older step; left in, they would
    // count as touching now.
    _scanned.clear();
}

void TriggerPairs::Touching(Collider& a, std::uint64_t orderA, Collider& b, std::uint64_t orderB) {
    if (&a == &b || !(a.isTrigger || b.isTrigger)) {
        return;
    }
    const Key key{std::min(orderA, orderB), std::max(orderA, orderB)};
    // The pair is stored in key order whichever way it is reported: orders 7 and 3 give key (3, 7)
    // with b as the first side.
    _scanned.push_back({key, orderA == key.first ? Pair{&a, &b} : Pair{&b, &a}, _scanned.size()});
}

void TriggerPairs::Deliver() {
    std::sort(_scanned.begin(), _scanned.end(), [](const Overlap& x, const Overlap& y) {
        // std::sort does not keep equal elements in order, so the place in the scan breaks ties;
        // the removal of duplicates below then keeps the point found first.
        return x.key != y.key ? x.key < y.key : x.found < y.found;
    });
    _scanned.erase(std::unique(_scanned.begin(), _scanned.end(),
                               [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                   _scanned.end());
    std::vector<std::pair<Pair, bool>> events = std::move(_events);
    events.clear();
    // Exits are queued before enters, and both lists are sorted, which fixes the order of
    // delivery.
    for (const Overlap& old : _overlaps) {
        if (!Has(_scanned, old.key)) {
            events.push_back({old.pair, false});
        }
    }
    for (const Overlap& now : _scanned) {
        if (!Has(_overlaps, now.key)) {
            events.push_back({now.pair, true});
        }
    }
    // Swapped before any callback, so Overlapping called from one already answers for the step
    // just made.
    _overlaps.swap(_scanned);
    for (const auto& [pair, begins] : events) {
        // A callback before this one may have taken a collider out (its exits are sent).
        if (!Holds(*pair.a) || !Holds(*pair.b) ||
            Has(_overlaps, KeyOf(*pair.a, *pair.b)) != begins) {
            continue;
        }
        Notify(pair, begins);
    }
    _events = std::move(events);
}

void TriggerPairs::End(const Collider& leaving) {
    const std::uint64_t order = _orderOf(leaving);
    std::vector<Pair> ended = std::move(_ended);
    ended.clear();
    // The pairs leave the list before the callbacks run, so one that ends the same collider again
    // finds none of them and sends no second exit.
    std::erase_if(_overlaps, [&](const Overlap& overlap) {
        if (overlap.key.first == order || overlap.key.second == order) {
            ended.push_back(overlap.pair);
            return true;
        }
        return false;
    });
    for (const Pair& pair : ended) {
        if (Holds(*pair.a) && Holds(*pair.b)) {
            Notify(pair, false);
        }
    }
    _ended = std::move(ended);
}

void TriggerPairs::Notify(const Pair& pair, bool begins) {
    NotifySide(*pair.a, *pair.b, begins);
    // The first side's callbacks may have taken either collider out; then the second side is not
    // told.
    if (Holds(*pair.a) && Holds(*pair.b)) {
        NotifySide(*pair.b, *pair.a, begins);
    }
}

void TriggerPairs::NotifySide(Collider& self, Collider& other, bool begins) {
    // The components are gathered before the first call, so callbacks that add or remove
    // components do not disturb the walk over the object's own list.
    std::vector<engine::Component*> targets = std::move(_targets);
    targets.clear();
    auto add = [&](const engine::SceneObject& object) {
        for (const auto& component : object.components()) {
            targets.push_back(component.get());
        }
    };
    add(self.object());
    // Looked up, not the body it is built into: a body that has just left the world (its object
    // going inactive with the collider's) still hears the exits of its enters.
    if (const Rigidbody* body = self.attachedRigidbody();
        body && &body->object() != &self.object()) {
        add(body->object());
    }
    for (engine::Component* target : targets) {
        // An earlier callback in this loop may have started destroying a later target.
        if (target->IsDestroying()) {
            continue;
        }
        _engine.Invoke(*target, [&] {
            if (begins) {
                target->OnTriggerEnter(other);
            } else {
                target->OnTriggerExit(other);
            }
        });
    }
    _targets = std::move(targets);
}

}  // namespace vornik::physics3d
