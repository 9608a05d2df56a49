#pragma once

// Checks for programmer errors: a call the code's own rules forbid (a dead Ref dereferenced, a
// service asked for while the engine's services are being destroyed), never bad input, which is
// reported and survived. In debug builds a failed check prints "programmer error: MESSAGE
// (FILE:LINE)" to standard error and aborts, so the fault shows where it is made; in release
// builds (NDEBUG) the condition is not even evaluated.

namespace vornik::log {

[[noreturn]] void ProgrammerError(const char* message, const char* file, int line) noexcept;

}  // namespace vornik::log

#ifdef NDEBUG
#define VORNIK_ASSERT(condition, message) ((void)sizeof(condition))
#else
#define VORNIK_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::vornik::log::ProgrammerError(message, __FILE__, __LINE__))
#endif
