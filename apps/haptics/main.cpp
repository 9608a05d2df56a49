/*
 * Collects the subcommands and runs the one named by the first word. RegisterCommand objects in
 * other files fill one shared list during static initialisation; main then looks the name up,
 * answers --help itself and otherwise passes the remaining words to run, whose result is the exit
 * code. An exception that escapes run becomes exit code 1.
 */
#include <algorithm>
#include <iostream>

#include "apps/haptics/command.h"

namespace vornik::tools {
namespace {
// Created on first use, because the registering objects of different files are initialised in no
// fixed order.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "haptics: sample, play and convert haptic materials on a simulated phone\n\n"
           "usage: haptics COMMAND [ARGS...]\n"
           "       haptics COMMAND --help\n\ncommands:\n";
    std::vector<Command> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& command : sorted) {
        // Summaries line up 12 columns after the start of the name: ahap gets 8 spaces, and a name
        // of 11 or more characters still gets one.
        out << "  " << command.name
            << std::string(12 - std::min<size_t>(command.name.size(), 11), ' ') << command.summary
            << "\n";
    }
}
}  // namespace

const std::vector<Command>& Commands() {
    return Registry();
}

RegisterCommand::RegisterCommand(const Command& command) {
    Registry().push_back(command);
}

}  // namespace vornik::tools

int main(int argc, char** argv) {
    using namespace vornik::tools;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const Command& c) { return c.name == args[0]; });
    if (found == commands.end()) {
        std::cerr << "haptics: unknown command '" << args[0] << "'\n\n";
        PrintHelp(std::cerr);
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Found anywhere, even where an option's value would stand, --help wins and run is not called.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << found->usage;
        return 0;
    }
    try {
        return found->run(rest, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "haptics " << found->name << ": " << error.what() << "\n";
        return 1;
    }
}
