/*
 * Owns coroutine frames and steps started routines through their waits. Start adds an entry and
 * runs its first step at once; later ResumeFrame and ResumeEndOfFrame pick the entries whose wait
 * is over and pass their index to Step, which resumes the innermost frame, then records the new
 * wait or ends the routine. Ended entries keep their place with a null handle until the last
 * BusyScope closes, so indices survive callbacks that start or stop routines.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <string>

#include "platform/engine/object_limits.h"
#include "platform/engine/reporting_call.h"
#include "platform/log/log.h"

namespace vornik::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check, self-assignment would destroy the frame and keep its dangling handle.
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

class RoutineScheduler::BusyScope {
  public:
    explicit BusyScope(RoutineScheduler& scheduler) : _scheduler(scheduler) { ++_scheduler._busy; }
    ~BusyScope() {
        // Scopes nest, as when a pass calls Step; only the outermost may compact, because outer
        // loops still hold indices.
        if (--_scheduler._busy == 0 && _scheduler._hasEnded) {
            _scheduler.Compact();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    RoutineScheduler& _scheduler;
};

RoutineScheduler::~RoutineScheduler() {
    // A frame's destructors may run code that starts or stops routines; loop until none is left.
    while (!_entries.empty()) {
        // Find no longer sees the moved entries, so a Stop from a frame's destructor cannot
        // destroy one twice.
        std::vector<Entry> entries = std::move(_entries);
        _entries.clear();
        for (Entry& entry : entries) {
            if (entry.handle) {
                std::exchange(entry.handle, {}).destroy();
            }
        }
    }
    _running = 0;
}

void RoutineScheduler::SetErrorHandler(ErrorHandler handler) {
    _errorHandler = std::move(handler);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, float time,
                                      std::uint64_t frame) {
    if (!routine) {
        return {};
    }
    _time = time;
    _frame = frame;
    const std::uint64_t id = _nextId++;
    Entry entry;
    entry.id = id;
    entry.owner = owner;
    entry.handle = routine._handle;
    _entries.push_back(entry);  // may throw; the routine still owns its frame until it returns
    routine._handle = {};
    ++_running;
    Step(_entries.size() - 1);
    return RoutineHandle(id);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle._id);
    if (entry == nullptr || !entry->handle || entry->stopped) {
        return;
    }
    // Counted off here in both cases; Step skips its own decrement when it finds stopped set.
    --_running;
    if (entry->stepping) {
        // Its step is on the call stack; Step destroys the frame once that step returns.
        entry->stopped = true;
        return;
    }
    BusyScope busy(*this);
    _hasEnded = true;
    // Cleared before destroying: the frame's destructors may call back into the scheduler.
    std::exchange(entry->handle, {}).destroy();
}

void RoutineScheduler::StopAll(const void* owner) {
    BusyScope busy(*this);
    // Routines started by a destroyed frame's destructors land past count and are not visited.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].owner == owner) {
            Stop(RoutineHandle(_entries[i].id));
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle._id);
    return entry != nullptr && entry->handle && !entry->stopped;
}

void RoutineScheduler::ResumeFrame(float time, std::uint64_t frame) {
    _time = time;
    _frame = frame;
    BusyScope busy(*this);
    // Routines started during the pass are appended past count, and a resumed one is not
    // visited again, so none runs twice in a pass.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = _entries[i];
        if (!entry.handle || entry.stepping || entry.stopped) {
            continue;
        }
        const Routine::Wait wait = entry.handle.promise().wait;
        // Awaited in frame 7, NextFrame fails 7 > 7 and resumes in frame 8; a 0.5 second wait
        // begun at time 2 has deadline 2.5 and resumes in the first pass at or past it.
        if ((wait == Routine::Wait::NextFrame && frame > entry.waitFrame) ||
            (wait == Routine::Wait::Seconds && time >= entry.deadline)) {
            Step(i);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame) {
    // _time keeps the value last given to ResumeFrame or Start, so a WaitSeconds awaited in this
    // phase counts from it.
    _frame = frame;
    BusyScope busy(*this);
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = _entries[i];
        if (!entry.handle || entry.stepping || entry.stopped) {
            continue;
        }
        if (entry.handle.promise().wait == Routine::Wait::EndOfFrame) {
            Step(i);
        }
    }
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) {
        return nullptr;
    }
    // Ids only rise and Compact keeps order, so binary search works: with ids 3, 5 and 9, looking
    // for 6 lands on 9 and gives null.
    auto it =
        std::lower_bound(_entries.begin(), _entries.end(), id,
                         [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
    return it != _entries.end() && it->id == id ? &*it : nullptr;
}

void RoutineScheduler::Step(std::size_t index) {
    BusyScope busy(*this);
    // Not const: the web build's libc++ has destroy() as a non-const member.
    Routine::Handle handle = _entries[index].handle;
    Routine::promise_type& promise = handle.promise();
    _entries[index].stepping = true;
    promise.leaf.resume();
    // _entries may have grown during the step; the index still holds (no compaction while busy).
    Entry& entry = _entries[index];
    entry.stepping = false;
    // This asks about the outermost frame; a nested routine that ends hands control to its parent
    // within the same resume.
    if (!entry.stopped && !handle.done()) {
        entry.waitFrame = _frame;
        entry.deadline = _time + promise.waitSeconds;
        return;
    }
    // Error and owner are copied out first: the promise dies with the frame, and destructors run
    // by destroy() may grow _entries and invalidate entry.
    const std::exception_ptr error = handle.done() ? promise.error : nullptr;
    const void* owner = entry.owner;
    if (!entry.stopped) {
        --_running;
    }
    entry.stopped = false;
    entry.handle = {};
    _hasEnded = true;
    handle.destroy();
    if (error) {
        // Rethrowing lets ReportingCall extract the message and drop a refused instantiation
        // silently.
        ReportingCall([&] { std::rethrow_exception(error); },
                      [&](std::string_view message) {
                          if (_errorHandler) {
                              _errorHandler(owner, message);
                          } else {
                              log::Error(message);
                          }
                      });
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.handle; });
    _hasEnded = false;
}

}  // namespace vornik::engine
