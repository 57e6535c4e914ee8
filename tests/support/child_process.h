// SPDX-License-Identifier: MIT
// Running a piece of a test in a child process: to give it a full disk of its own
// (RLIMIT_FSIZE makes every write past the limit fail, as a full disk does) or to
// end it when it blocks, without touching the test process itself.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace child {

/// Limits of the child.
struct Limits {
    unsigned seconds = 30;       ///< killed (SIGALRM) after this long
    std::uint64_t fileBytes = 0; ///< files cannot grow past this (0: no limit)
};

/// Runs `body` in a forked child and returns its exit code, or 128 + the signal that
/// ended it (SIGALRM when it ran past its time).
inline int run(const std::function<int()>& body, Limits limits = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(limits.seconds);
        if (limits.fileBytes > 0) {
            ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
            const rlimit limit{limits.fileBytes, limits.fileBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace child
