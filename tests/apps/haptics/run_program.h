#pragma once

#include <string>
#include <vector>

namespace vornik::tools::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell involved) and collects its output and exit code.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

std::vector<std::string> Lines(const std::string& text);

}  // namespace vornik::tools::testing
