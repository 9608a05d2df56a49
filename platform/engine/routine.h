#pragma once

// Timed routines: C++20 coroutines that the engine resumes once per frame or after a wait.
//
//     Routine Fade(Image& image) {
//         for (float alpha = 1.0f; alpha > 0.0f; alpha -= 0.1f) {
//             image.SetAlpha(alpha);
//             co_await NextFrame{};
//         }
//         co_await WaitSeconds{0.5f};
//         co_await Blink(image);  // a nested routine runs to its end before Fade goes on
//     }
//
// When a routine resumes, relative to the frame in which it awaited (frame F, game time T at
// F's start; phases as in Engine::Tick: 5 Update, 6 routines, 7 end of frame):
//
//     awaited                   | resumes
//     --------------------------+----------------------------------------------------------------
//     NextFrame{}               | phase 6 of frame F+1 (whichever phase of F it was awaited in)
//     WaitSeconds{s}            | phase 6 of the first frame whose game time >= T + s; that is
//                               | F itself when s <= 0 and it was awaited before F's phase 6
//     EndOfFrame{}              | phase 7 of F; awaited during F's phase 7 itself, phase 7 of F+1
//     another Routine           | at once: its first step runs inside the co_await, and the outer
//                               | routine goes on in the step in which the inner one ends
//
// A routine is never resumed twice in one pass: one started or re-suspended during a pass waits
// at least for the next one. Everything runs on the engine's main thread.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace vornik::engine {

struct NextFrame {};
struct WaitSeconds {
    float seconds;  // game time, so it follows the time scale
};
struct EndOfFrame {};

class RoutineScheduler;

// The return type of a routine. Owns the coroutine frame until it is given to
// RoutineScheduler::Start (or awaited by another routine); move-only. A routine that is never
// started is destroyed with its Routine without having run a line.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the innermost running routine of a chain waits for; kept on the outermost one, the
    // only one the scheduler sees.
    enum class Wait { None, NextFrame, Seconds, EndOfFrame };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept { return FinalAwaiter{}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        auto await_transform(NextFrame) noexcept { return WaitAwaiter{this, Wait::NextFrame, 0}; }
        auto await_transform(WaitSeconds wait) noexcept {
            return WaitAwaiter{this, Wait::Seconds, wait.seconds};
        }
        auto await_transform(EndOfFrame) noexcept { return WaitAwaiter{this, Wait::EndOfFrame, 0}; }
        auto await_transform(Routine&& inner) noexcept {
            return InnerAwaiter(std::exchange(inner._handle, {}), this);
        }

        // The outermost routine of the chain this one runs in (itself when not nested).
        promise_type* root = this;
        // The routine awaiting this one, if it is nested.
        std::coroutine_handle<> parent;
        std::exception_ptr error;
        // Set on the root only: the frame to resume and what it waits for.
        std::coroutine_handle<> leaf = Handle::from_promise(*this);
        Wait wait = Wait::None;
        float waitSeconds = 0;  // as awaited; the scheduler turns it into a deadline
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default-constructed or moved-from routine.
    explicit operator bool() const noexcept { return static_cast<bool>(_handle); }

  private:
    friend class RoutineScheduler;

    struct WaitAwaiter {
        promise_type* promise;
        Wait wait;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> self) const noexcept {
            promise_type* root = promise->root;
            root->leaf = self;
            root->wait = wait;
            root->waitSeconds = seconds;
        }
        void await_resume() const noexcept {}
    };

    // Owns the awaited routine's frame while the outer routine waits for it.
    struct InnerAwaiter {
        Handle inner;
        promise_type* outer;
        InnerAwaiter(Handle innerHandle, promise_type* outerPromise)
            : inner(innerHandle), outer(outerPromise) {}
        InnerAwaiter(const InnerAwaiter&) = delete;
        InnerAwaiter& operator=(const InnerAwaiter&) = delete;
        ~InnerAwaiter() {
            if (inner) {
                inner.destroy();
            }
        }
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept {
            promise_type& promise = inner.promise();
            promise.root = outer->root;
            promise.parent = self;
            return inner;  // its first step runs now, still inside this step
        }
        void await_resume() const {
            if (inner && inner.promise().error) {
                std::rethrow_exception(inner.promise().error);
            }
        }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            // A nested routine hands the step back to the one awaiting it, which destroys it.
            if (self.promise().parent) {
                return self.promise().parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    explicit Routine(Handle handle) noexcept : _handle(handle) {}

    Handle _handle;
};

// Names one started routine. Default-constructed it names none; a handle of a routine that has
// ended names nothing that runs, and every operation on it is harmless.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    // False for the handle of no routine (a routine that ended still gives true).
    explicit operator bool() const noexcept { return _id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

  private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

// Runs routines for their owners. Steady-state passes (no routine starting or ending) make no
// heap allocation. Not copyable; destroying it destroys every routine frame it still holds.
class RoutineScheduler {
  public:
    // Reports a step that threw: the routine has ended; owner is the key given to Start.
    using ErrorHandler = std::function<void(const void* owner, std::string_view message)>;

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Without a handler, errors go to the log at error level.
    void SetErrorHandler(ErrorHandler handler);

    // Runs the routine's first step at once, inside this call. time/frame: the current game time
    // (seconds) and frame count. An empty routine gives the handle of none.
    RoutineHandle Start(Routine routine, const void* owner, float time, std::uint64_t frame);
    // Ends the routine and destroys its frame; from inside the routine's own step, the frame is
    // destroyed once the step returns.
    void Stop(RoutineHandle handle);
    // Stops every routine started with this owner key.
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    std::size_t Count() const { return _running; }

    // Frame phase 6: resumes routines that awaited NextFrame in an earlier frame, and those whose
    // WaitSeconds deadline is at or before this time.
    void ResumeFrame(float time, std::uint64_t frame);
    // Frame phase 7: resumes routines that awaited EndOfFrame.
    void ResumeEndOfFrame(std::uint64_t frame);

  private:
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        Routine::Handle handle;  // null once ended
        bool stepping = false;   // its step is on the call stack: destroy only after it returns
        bool stopped = false;    // ended while stepping
        // When it may resume, fixed when it suspends.
        std::uint64_t waitFrame = 0;
        float deadline = 0;
    };

    // Holds off compaction of _entries while a pass or a step is in progress, so indices stay
    // valid across re-entrant calls.
    class BusyScope;

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    // Runs one step of the routine at this index and deals with its outcome.
    void Step(std::size_t index);
    void Compact();

    std::vector<Entry> _entries;  // in start order, so sorted by id
    std::uint64_t _nextId = 1;
    std::size_t _running = 0;
    int _busy = 0;
    bool _hasEnded = false;  // entries to compact
    float _time = 0;
    std::uint64_t _frame = 0;
    ErrorHandler _errorHandler;
};

}  // namespace vornik::engine
