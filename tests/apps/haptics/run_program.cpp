/*
 * Runs a program as a child process with its stdout and stderr going to two temporary files, waits
 * for it to end, and reads the files back into the result. Files take any amount of output without
 * the caller having to drain them meanwhile. There is no time limit: a child that never ends
 * blocks the caller.
 */
#include "tests/apps/haptics/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef VORNIK_PROGRAM_LAUNCHER
#define VORNIK_PROGRAM_LAUNCHER ""
#endif

namespace vornik::tools::testing {
namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string outName = folder + "/haptics-cli-out-XXXXXX";
    std::string errName = folder + "/haptics-cli-err-XXXXXX";
    // Replaces the X's in place, so each run has its own files and concurrent tests do not mix
    // output.
    const int outFd = mkstemp(outName.data());
    const int errFd = mkstemp(errName.data());
    ProgramResult result;
    if (outFd < 0 || errFd < 0) {
        result.err = "could not make temporary files";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    // A cross build's programs cannot be started by the kernel here; they run through the same
    // emulator CTest runs the tests with.
    std::string launcher = VORNIK_PROGRAM_LAUNCHER;
    // Holds pointers into the launcher, program and args strings, which must stay unchanged until
    // the spawn; a null pointer ends the list.
    std::vector<char*> argv;
    if (!launcher.empty())
        argv.push_back(launcher.data());
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Does not search PATH, so the first entry must be a path to the executable.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, as does a failed spawn through the default.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    result.out = ReadAll(outName);
    result.err += ReadAll(errName);
    std::remove(outName.c_str());
    std::remove(errName.c_str());
    return result;
}

// A final newline adds no empty line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace vornik::tools::testing
