#pragma once

// What stands at a path that is not a regular file, as messages name it.

#include <sys/types.h>

#include <string>

namespace vornik::files {

// "a directory", "a FIFO", "a character device", "a block device", "a socket"; "not a file" for
// anything else that is not a regular file.
std::string KindOf(mode_t mode);

}  // namespace vornik::files
