#pragma once

// The subcommands of the haptics tool. A subcommand is a source file that defines a static
// RegisterCommand; main.cpp dispatches on the first argument.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vornik::tools {

struct Command {
    std::string_view name;
    std::string_view summary;  // one line, shown by `haptics --help`
    std::string_view usage;    // shown by `haptics NAME --help`
    // args are the words after the command's name. Returns the process's exit code: 0 on
    // success, 1 when the work failed, 2 for a usage error.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<Command>& Commands();

struct RegisterCommand {
    explicit RegisterCommand(const Command& command);
};

}  // namespace vornik::tools
