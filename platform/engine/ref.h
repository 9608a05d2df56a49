#pragma once

// Weak handles to scene objects and components. Objects are owned by their scene and components
// by their object; everything else refers to them through Ref<T>, which reads as null once its
// target has been destroyed, so "the player is gone" is a null check rather than a dangling
// pointer. Main thread only: the reference counts are plain integers.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/log/programmer_error.h"

namespace vornik::engine {

template <typename T>
class Ref;
class Engine;

namespace detail {
// Outlives its target while any Ref still points at it.
struct Liveness {
    std::uint32_t refs = 1;  // the target's own count, plus one per Ref
    bool alive = true;
};
// Drops one count and frees the block at zero. Out of line: inlined twice into one scope, GCC
// cannot see that the first release left a count and warns of a use after free.
void Release(Liveness* liveness) noexcept;
}  // namespace detail

// Base of everything a Ref can point at (SceneObject, Component). The liveness block is made on
// the first Ref, so targets nobody refers to cost one null pointer. Copying a target never
// copies its identity: a copy is a new target.
class RefTarget {
  public:
    RefTarget() = default;
    RefTarget(const RefTarget&) noexcept {}
    RefTarget& operator=(const RefTarget&) noexcept { return *this; }

  protected:
    ~RefTarget() { Expire(); }

    // Makes every Ref to this target read as null from now on. The engine calls it when the
    // target is destroyed, before its memory goes.
    void Expire() noexcept {
        if (_liveness != nullptr) {
            _liveness->alive = false;
            detail::Release(std::exchange(_liveness, nullptr));
        }
    }

  private:
    template <typename>
    friend class Ref;
    friend class Engine;

    detail::Liveness* Liveness() const {
        if (_liveness == nullptr) {
            _liveness = new detail::Liveness;
        }
        return _liveness;
    }

    mutable detail::Liveness* _liveness = nullptr;
};

template <typename T>
class Ref {
  public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* target) : _target(target) {
        if (target != nullptr) {
            _liveness = static_cast<const RefTarget*>(target)->Liveness();
            ++_liveness->refs;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _target(other._target), _liveness(other._liveness) {
        Retain();
    }

    Ref(const Ref& other) noexcept : _target(other._target), _liveness(other._liveness) {
        Retain();
    }
    Ref(Ref&& other) noexcept
        : _target(std::exchange(other._target, nullptr)),
          _liveness(std::exchange(other._liveness, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(_target, other._target);
        std::swap(_liveness, other._liveness);
        return *this;
    }
    ~Ref() { Release(); }

    // The target, or null when there is none or it has been destroyed.
    T* Get() const noexcept {
        return (_liveness != nullptr && _liveness->alive) ? _target : nullptr;
    }
    // The target, which must be there: a Ref that reads null is a programmer error here (debug
    // builds stop on it), not a null to be met later. Check with Get() or bool first.
    T* operator->() const noexcept {
        T* target = Get();
        VORNIK_ASSERT(target != nullptr, "a Ref was dereferenced with no live target");
        return target;
    }
    T& operator*() const noexcept {
        T* target = Get();
        VORNIK_ASSERT(target != nullptr, "a Ref was dereferenced with no live target");
        return *target;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    void Reset() noexcept {
        Release();
        _target = nullptr;
        _liveness = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

  private:
    template <typename>
    friend class Ref;

    void Retain() noexcept {
        if (_liveness != nullptr) {
            ++_liveness->refs;
        }
    }
    void Release() noexcept {
        if (_liveness != nullptr) {
            detail::Release(_liveness);
        }
    }

    T* _target = nullptr;
    detail::Liveness* _liveness = nullptr;
};

}  // namespace vornik::engine
