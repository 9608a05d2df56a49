#pragma once

// The trigger pairs of a world from step to step, and their delivery (collider.h has the
// rules). After each step the world reports every touching point of a trigger and another
// collider (Touching); Deliver compares them with the pairs of the step before and calls
// OnTriggerEnter for each new pair and OnTriggerExit for each that ended, on the components of
// each side's object and, when different, of the object carrying that side's rigid body. End
// closes a leaving collider's pairs with exits at once.
//
// Pairs are keyed by the two colliders' registration orders (`orderOf`, 0 for a collider no
// longer in the world), so delivery goes the same way every run: exits before enters, each in
// key order. Callbacks may take colliders out or put them back; a pair whose collider has gone,
// or whose state no longer matches the event, is skipped. Buffers keep their capacity from step
// to step, so a step in which no pair begins or ends, or one that only delivers, allocates
// nothing. Internal to the 3D physics module; knows nothing of Bullet.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vornik::engine {
class Component;
class Engine;
}  // namespace vornik::engine

namespace vornik::physics3d {

class Collider;

class TriggerPairs {
  public:
    using OrderOf = std::function<std::uint64_t(const Collider&)>;
    TriggerPairs(engine::Engine& engine, OrderOf orderOf);

    // One scan: every touching point after a step, in the order found (of a pair's points the
    // first places it), with the two colliders' registration orders. Points of a collider with
    // itself, or of two solid colliders, are left out.
    void BeginScan();
    void Touching(Collider& a, std::uint64_t orderA, Collider& b, std::uint64_t orderB);
    // Ends the scan: enters and exits against the last one.
    void Deliver();

    // Closes every open pair of the collider (which must still be in the world) with exits.
    void End(const Collider& leaving);

    std::size_t Count() const { return _overlaps.size(); }
    // Whether the pair touched at the last delivery (order does not matter); false when either
    // is not in the world.
    bool Overlapping(const Collider& a, const Collider& b) const;

  private:
    static constexpr std::size_t kRoom = 512;  // pairs

    struct Pair {
        Collider* a;  // the side registered first
        Collider* b;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Overlap {
        Key key;
        Pair pair;
        std::size_t found = 0;  // its place in the scan
    };

    static bool Has(const std::vector<Overlap>& sorted, const Key& key);
    Key KeyOf(const Collider& a, const Collider& b) const;
    bool Holds(const Collider& collider) const { return _orderOf(collider) != 0; }
    void Notify(const Pair& pair, bool begins);
    void NotifySide(Collider& self, Collider& other, bool begins);

    engine::Engine& _engine;
    OrderOf _orderOf;
    std::vector<Overlap> _overlaps;  // sorted by key: the pairs of the last delivery
    std::vector<Overlap> _scanned;   // the scan in progress
    // Taken by the call that uses them and put back after: a callback that reaches the same call
    // again gets a buffer of its own.
    std::vector<std::pair<Pair, bool>> _events;  // the pair, and whether it begins
    std::vector<Pair> _ended;
    std::vector<engine::Component*> _targets;
};

}  // namespace vornik::physics3d
