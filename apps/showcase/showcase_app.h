#pragma once

// The showcase program, callable from tests: parses the command line, runs, prints.
//
//   showcase                       the sample scene headless for a few seconds with a short
//                                  built-in script, then a readable summary
//   showcase --headless --scene FILE [--script FILE] [--trace FILE] [--seed N] [--frames N]
//            [device flags]
//
// Returns the exit code: 0 when the run went through, 1 when the scene or the script had errors
// (the run still happens with what loaded), 2 for a usage error.

#include <ostream>
#include <string>
#include <vector>

namespace vornik::showcase {

int RunShowcase(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vornik::showcase
