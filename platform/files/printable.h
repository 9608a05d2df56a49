#pragma once

// Text from outside (a path, a name from a file) as it may be echoed in a message or a terminal:
// control characters, NUL included, and DEL become escapes (\n, \t, \r, \xNN), and a backslash
// stays a single backslash. Everything else, UTF-8 included, is left as it is.

#include <string>
#include <string_view>

namespace vornik::files {

std::string Printable(std::string_view text);

}  // namespace vornik::files
