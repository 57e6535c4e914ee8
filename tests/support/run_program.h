// SPDX-License-Identifier: MIT
// RunProgram: runs a program as a child process with a changed environment and
// collects what it wrote, for tests that drive a built program or a system tool.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace suite_testing {

/// How a program run ended.
struct ProgramRun {
    int exitCode = -1;  ///< -1 when it could not be started or did not exit normally
    std::string output; ///< standard output and standard error, interleaved
};

/// The current environment changed by `changes`: "NAME=value" sets NAME, a bare
/// "NAME" removes it.
inline std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry; ++entry) {
        const std::string current = *entry;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || nameOf(change) == nameOf(current);
        if (!replaced) environment.push_back(current);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) environment.push_back(change);
    return environment;
}

/// Pointers for exec: the strings of `strings`, then a null pointer.
inline std::vector<char*> ExecVector(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs `arguments` (the program is looked up in PATH unless it has a '/') with the
/// environment changed by `environmentChanges` (see ChangedEnvironment), and waits
/// for it. Standard input is empty.
inline ProgramRun RunProgram(std::vector<std::string> arguments,
                             const std::vector<std::string>& environmentChanges = {}) {
    ProgramRun run;
    std::vector<std::string> environment = ChangedEnvironment(environmentChanges);
    std::vector<char*> argv = ExecVector(arguments);
    std::vector<char*> envp = ExecVector(environment);
    int pipeEnds[2];
    if (arguments.empty() || ::pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (got > 0)
                run.output.append(buffer, static_cast<std::size_t>(got));
            else if (errno != EINTR)
                break;
        }
    }
    ::close(pipeEnds[0]);
    if (spawned != 0) return run;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace suite_testing
