#include "platform/log/programmer_error.h"

#include <cstdio>
#include <cstdlib>

namespace vornik::log {

void ProgrammerError(const char* message, const char* file, int line) noexcept {
    // Straight to standard error, past every sink: a test's capture or a host's logger may be
    // what the fault broke.
    std::fprintf(stderr, "programmer error: %s (%s:%d)\n", message, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace vornik::log
