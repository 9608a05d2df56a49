#pragma once

// Multicast callbacks. The object that owns an Event raises it; others subscribe through the
// EventSink it hands out, so a public member cannot be raised from outside:
//
//     class Button {
//     public:
//         EventSink<> OnClick() { return _onClick.Sink(); }
//     private:
//         Event<> _onClick;  // raised by Button alone
//     };
//     button.OnClick().Subscribe(this, &Door::Open);
//
// Changes during a raise follow one rule: the raise calls the subscribers it found when it
// began, in subscription order.
//   - added during the raise: not called by this raise, called by the next ones;
//   - removed during the raise before its turn: skipped (its owner may be gone by then);
//   - a raise inside a raise works and follows the same rule with its own snapshot.
// An exception from a subscriber leaves the raise (the later subscribers of that raise are not
// called) and the event stays usable. Steady-state raises make no heap allocation: snapshots
// reuse a buffer per nesting depth. Main thread only.

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vornik::engine {

// Names one subscription of one event. Default-constructed it names none; unsubscribing with a
// token that was already removed does nothing.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(Subscription, Subscription) = default;
};

template <typename... Args>
class EventSink;

template <typename... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    template <typename Callable>
    requires std::invocable<Callable&, Args&...> Subscription Subscribe(Callable&& callable) {
        return Add(std::function<void(Args...)>(std::forward<Callable>(callable)), {});
    }

    // Calls owner->*member(args...). The same (owner, member) pair removes it again. A null
    // owner or member (a reference the scene data left empty) subscribes nothing and gives the
    // token of none, as does an empty callable above.
    template <typename Owner, typename Member>
    requires std::is_member_function_pointer_v<Member> && std::invocable<Member, Owner*, Args&...>
        Subscription Subscribe(Owner* owner, Member member) {
        if (owner == nullptr || member == nullptr) {
            return {};
        }
        return Add([owner, member](Args... args) { std::invoke(member, owner, args...); },
                   MemberKey::Of(owner, member));
    }

    void Unsubscribe(Subscription subscription) {
        for (auto& entry : _entries) {
            if (entry->id == subscription.id && !entry->removed) {
                Remove(*entry);
                return;
            }
        }
    }

    // Removes the latest live subscription made with this pair.
    template <typename Owner, typename Member>
    requires std::is_member_function_pointer_v<Member>
    void Unsubscribe(Owner* owner, Member member) {
        const MemberKey key = MemberKey::Of(owner, member);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (!(*it)->removed && (*it)->key == key) {
                Remove(**it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        if (_live == 0) {
            return;
        }
        if (_depth == _snapshots.size()) {
            _snapshots.emplace_back();  // first raise at this depth; reused afterwards
        }
        DepthScope scope(*this);
        const std::size_t level = _depth - 1;
        _snapshots[level].clear();
        for (auto& entry : _entries) {
            if (!entry->removed) {
                _snapshots[level].push_back(entry.get());
            }
        }
        // Indexing each time, no reference held: a raise inside a raise may grow _snapshots (not
        // this snapshot, which only the raise at this depth touches).
        for (std::size_t i = 0; i < _snapshots[level].size(); ++i) {
            Entry* entry = _snapshots[level][i];
            if (!entry->removed) {
                entry->callback(args...);
            }
        }
    }

    std::size_t Count() const { return _live; }
    bool Empty() const { return _live == 0; }

    EventSink<Args...> Sink() { return EventSink<Args...>(*this); }

  private:
    // Identifies an (owner, member function) pair. Member pointers have no order and no hash, but
    // they compare equal byte for byte when they name the same function of the same class.
    struct MemberKey {
        static constexpr std::size_t kMaxMemberSize = 3 * sizeof(void*);
        const void* owner = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, kMaxMemberSize> bytes{};

        template <typename Owner, typename Member>
        static MemberKey Of(Owner* owner, Member member) {
            static_assert(sizeof(Member) <= kMaxMemberSize, "member pointer larger than expected");
            MemberKey key;
            key.owner = static_cast<const void*>(owner);
            key.type = &typeid(Member);
            std::memcpy(key.bytes.data(), &member, sizeof(Member));
            return key;
        }
        friend bool operator==(const MemberKey& a, const MemberKey& b) {
            return a.owner == b.owner && a.type != nullptr && b.type != nullptr &&
                   *a.type == *b.type && a.bytes == b.bytes;
        }
    };

    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> callback;
        MemberKey key;
        bool removed = false;
    };

    class DepthScope {
      public:
        explicit DepthScope(Event& event) : _event(event) { ++_event._depth; }
        ~DepthScope() {
            if (--_event._depth == 0 && _event._hasRemoved) {
                std::erase_if(_event._entries, [](const auto& entry) { return entry->removed; });
                _event._hasRemoved = false;
            }
        }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

      private:
        Event& _event;
    };

    Subscription Add(std::function<void(Args...)> callback, MemberKey key) {
        if (!callback) {
            return {};
        }
        const std::uint64_t id = _nextId++;
        // Entries live on the heap so a raise can hold pointers while subscribers are added.
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), key}));
        ++_live;
        return Subscription{id};
    }

    void Remove(Entry& entry) {
        entry.removed = true;
        --_live;
        if (_depth == 0) {
            std::erase_if(_entries, [](const auto& e) { return e->removed; });
        } else {
            _hasRemoved = true;  // a raise may still hold it; freed when the outermost one ends
        }
    }

    std::vector<std::unique_ptr<Entry>> _entries;  // in subscription order
    std::vector<std::vector<Entry*>> _snapshots;   // one per raise nesting depth
    std::uint64_t _nextId = 1;
    std::size_t _live = 0;
    std::size_t _depth = 0;
    bool _hasRemoved = false;
};

// The subscribing half of an Event: what an owner hands out so others can subscribe without
// being able to raise. Refers to the event, so it must not outlive it.
template <typename... Args>
class EventSink {
  public:
    explicit EventSink(Event<Args...>& event) : _event(&event) {}

    template <typename Callable>
    requires std::invocable<Callable&, Args&...> Subscription Subscribe(Callable&& callable)
    const { return _event->Subscribe(std::forward<Callable>(callable)); }
    template <typename Owner, typename Member>
    requires std::is_member_function_pointer_v<Member> && std::invocable<Member, Owner*, Args&...>
        Subscription Subscribe(Owner* owner, Member member)
    const { return _event->Subscribe(owner, member); }
    void Unsubscribe(Subscription subscription) const { _event->Unsubscribe(subscription); }
    template <typename Owner, typename Member>
    requires std::is_member_function_pointer_v<Member>
    void Unsubscribe(Owner* owner, Member member) const { _event->Unsubscribe(owner, member); }
    std::size_t Count() const { return _event->Count(); }
    bool Empty() const { return _event->Empty(); }

  private:
    Event<Args...>* _event;
};

}  // namespace vornik::engine
