#pragma once

// The one place where the engine stops an exception: a component callback, a routine step, a
// hook or a scene builder that throws is reported, and the frame goes on.

#include <exception>
#include <string_view>
#include <utility>

#include "platform/engine/object_limits.h"

namespace vornik::engine {

// Runs `call`; an exception escaping it goes to `report` as its message ("unknown exception" for
// one that is no std::exception) and no further, but for a refused instantiation, which was
// logged when refused (object_limits.h) and is stopped without a word. `report` runs only then, so
// what it needs (a component's context text) costs nothing on the way through. False when the call
// threw.
template <typename Call, typename Report>
bool ReportingCall(Call&& call, Report&& report) noexcept {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const InstantiationRefused&) {
        // The engine logged it when it refused; it only ends the callback.
    } catch (const std::exception& error) {
        std::forward<Report>(report)(std::string_view(error.what()));
    } catch (...) {
        std::forward<Report>(report)(std::string_view("unknown exception"));
    }
    return false;
}

}  // namespace vornik::engine
