// SPDX-License-Identifier: MIT
// What the data-safety tests of every program share: a program run with an old output
// in place, stopped or hindered while it writes (killed with SIGKILL, its folder made
// unwritable, a small file system that fills), and the checks that follow: the old
// output is intact and no partial file stands under the final name.
//
// Folders are made unwritable for a program that runs as "nobody" when the tests run
// as root (root writes anywhere); the test's folders let "nobody" write
// (suite_testing::TempFolder with `everyone`). The small file system is a tmpfs mounted in a private
// mount namespace of a child process (a user namespace too when not root); where that
// is impossible the scenario reports why and the test is skipped.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace data_safety {

namespace fs = std::filesystem;

/// One run of a program.
struct Command {
    fs::path program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment; ///< "NAME=value", added to the test's own
};

struct Outcome {
    int exitCode = -1;  ///< 128 + the signal when one ended it
    std::string errors; ///< standard error
};

/// The user a hindered program runs as: "nobody" when the tests run as root (so that a
/// folder closed with chmod stops it), else the tests' own user.
struct RunAs {
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    bool other() const { return uid != ::geteuid(); }
};

inline RunAs unprivilegedUser() {
    RunAs user;
    if (::geteuid() != 0) return user;
    if (const passwd* nobody = ::getpwnam("nobody")) {
        user.uid = nobody->pw_uid;
        user.gid = nobody->pw_gid;
    }
    return user;
}

inline std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// Puts the output of an earlier run at `target`: the person's own file, writable by
/// whoever the program runs as.
inline void writeOldOutput(const fs::path& target, const std::string& text) {
    writeText(target, text);
    ::chmod(target.c_str(), 0666);
}

/// ".<name>.partial-", the start of the names of the temporary files of `target`
/// (built step by step: GCC 12 warns falsely on "." + string).
inline std::string temporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    return prefix.append(target.filename().string()).append(".partial-");
}

/// The temporary files of `target` beside it (the replacement files' naming).
inline std::vector<fs::path> temporariesOf(const fs::path& target) {
    std::vector<fs::path> found;
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
    return found;
}

/// Bytes of the largest temporary file of `target`, 0 when there is none.
inline std::uintmax_t temporaryBytes(const fs::path& target) {
    std::uintmax_t largest = 0;
    for (const auto& file : temporariesOf(target)) {
        std::error_code error;
        largest = std::max<std::uintmax_t>(largest, fs::file_size(file, error));
    }
    return largest;
}

/// A running program: started as `user`, its standard error into a file of `logFolder`.
class Process {
public:
    Process(const Command& command, const fs::path& logFolder, RunAs user = {})
        : log_(logFolder / "stderr.txt") {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int errors = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (errors >= 0) ::dup2(errors, 2);
            for (const auto& variable : command.environment)
                ::putenv(const_cast<char*>(variable.c_str()));
            if (user.other() && (::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(command.program.c_str())};
            for (const auto& argument : command.arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(command.program.c_str(), argv.data());
            ::_exit(127);
        }
        pid_ = pid;
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }

    /// True once the program has ended (reaped).
    bool ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        finish(status);
        return true;
    }
    void kill() { ::kill(pid_, SIGKILL); }
    /// Waits for the end, at most `seconds` (then kills).
    Outcome wait(int seconds = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!ended()) {
            if (std::chrono::steady_clock::now() > deadline) kill();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome_;
    }

private:
    void finish(int status) {
        outcome_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome_.errors = fileText(log_);
        pid_ = -1;
    }

    fs::path log_;
    pid_t pid_ = -1;
    Outcome outcome_;
};

/// Runs `command` to its end.
inline Outcome run(const Command& command, const fs::path& logFolder, RunAs user = {}) {
    Process process(command, logFolder, user);
    return process.wait();
}

/// Runs `command` until `act` has been done once `ready()` held (checked every
/// millisecond), then to its end. False in `acted` when the program ended first.
inline Outcome runActingMidWay(const Command& command, const fs::path& logFolder, RunAs user,
                               const std::function<bool()>& ready, const std::function<void(Process&)>& act,
                               bool& acted) {
    Process process(command, logFolder, user);
    acted = false;
    while (!process.ended()) {
        if (ready()) {
            act(process);
            acted = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return process.wait();
}

/// What is wrong after a failed run that had `oldOutput` at `target`: an empty text
/// when the old output is intact and the folder holds nothing but `expected` names.
inline std::string afterFailure(const fs::path& target, const std::string& oldOutput,
                                std::vector<std::string> expected, bool temporariesAllowed = false) {
    std::string problems;
    if (fileText(target) != oldOutput) problems += "the old output was replaced or damaged; ";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool temporary = name.rfind(temporaryPrefix(target), 0) == 0;
        if (!(temporary && temporariesAllowed) && name != "stderr.txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    if (names != expected) {
        problems += "the folder holds:";
        for (const auto& name : names)
            problems += " " + name;
        problems += "; ";
    }
    return problems;
}

/// Runs `scenario` in a child process that has a tmpfs of `bytes` mounted at `folder`
/// (made here) in a mount namespace of its own. The scenario's report (empty: all
/// well), or nullopt with `skipReason` set when no file system could be mounted.
inline std::optional<std::string> inSmallFileSystem(const fs::path& folder, std::size_t bytes,
                                                    const std::function<std::string()>& scenario,
                                                    std::string& skipReason) {
    fs::create_directories(folder);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::string("no pipe");
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        auto say = [&](const std::string& text) {
            [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
        };
        bool isolated = uid == 0 && ::unshare(CLONE_NEWNS) == 0;
        if (!isolated && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            writeText("/proc/self/setgroups", "deny");
            writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            isolated = true;
        }
        const std::string options = "size=" + std::to_string(bytes);
        if (!isolated || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            say(std::string("SKIP:no tmpfs can be mounted here (") + std::strerror(errno) + ")");
            ::_exit(0);
        }
        say("RAN:" + scenario());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (message.rfind("SKIP:", 0) == 0) {
        skipReason = message.substr(5);
        return std::nullopt;
    }
    if (message.rfind("RAN:", 0) != 0)
        return "the scenario ended without a report (status " + std::to_string(status) + ")";
    return message.substr(4);
}

/// One program's scenario: the output of an earlier run at `target`, alone in its
/// folder; `large` writes a new output there for long enough to be caught while it
/// writes, `small` writes one at once. A failed run says `failureMessage` (when not empty).
struct Scenario {
    fs::path target;
    std::string oldOutput;
    Command large;
    Command small;
    fs::path logs; ///< a folder of its own for the programs' standard error
    std::string failureMessage;
    std::string cannotCreateMessage; ///< said when no file can be made at all (failureMessage when empty)
    std::uintmax_t killAfterBytes = 1u << 20; ///< the temporary file's size when the run is killed
    std::size_t fileSystemBytes = 4u << 20;   ///< the small file system, larger than the old output only
};

/// The report on a run that had to fail: empty when it ended with exit code 1, said the
/// failure message, and left the old output intact and nothing else (or only temporary
/// files, where `temporariesAllowed`) in its folder.
inline std::string failedRunReport(const Scenario& scenario, const Outcome& outcome,
                                   bool temporariesAllowed = false) {
    std::string problems = afterFailure(scenario.target, scenario.oldOutput,
                                        {scenario.target.filename().string()}, temporariesAllowed);
    if (outcome.exitCode != 1) problems += "exit code " + std::to_string(outcome.exitCode) + "; ";
    if (outcome.errors.find(scenario.failureMessage) == std::string::npos)
        problems += "not said: " + scenario.failureMessage + "; ";
    if (!problems.empty()) problems += "standard error: " + outcome.errors;
    return problems;
}

/// After a failed run: the small run as `user` writes its output and leaves no temporary
/// file, also none a dead run left. The report, empty when so.
inline std::string nextRunReport(const Scenario& scenario, RunAs user = {}) {
    const Outcome outcome = run(scenario.small, scenario.logs, user);
    std::string problems;
    if (outcome.exitCode != 0) problems += "the next run failed: " + outcome.errors;
    if (!temporariesOf(scenario.target).empty()) problems += "temporary files were left; ";
    if (fileText(scenario.target) == scenario.oldOutput) problems += "the next run did not write; ";
    return problems;
}

/// The large run killed (SIGKILL) once its temporary file holds `bytes`: the old output
/// stays, and the next run removes the temporary file the killed one left.
inline std::string killMidWriteReport(const Scenario& scenario, std::uintmax_t bytes) {
    bool killed = false;
    const Outcome outcome = runActingMidWay(
        scenario.large, scenario.logs, {}, [&] { return temporaryBytes(scenario.target) >= bytes; },
        [](Process& process) { process.kill(); }, killed);
    if (!killed)
        return "the run ended before it wrote " + std::to_string(bytes) + " bytes: " + outcome.errors;
    std::string problems =
        afterFailure(scenario.target, scenario.oldOutput, {scenario.target.filename().string()}, true);
    if (outcome.exitCode != 128 + SIGKILL) problems += "not killed; ";
    if (temporariesOf(scenario.target).empty()) problems += "the killed run left no temporary file to find; ";
    return problems + nextRunReport(scenario);
}

/// The user the closed-folder runs run as (root writes into any folder); nullopt with
/// `skipReason` when there is none.
inline std::optional<RunAs> closedFolderUser(std::string& skipReason) {
    const RunAs user = unprivilegedUser();
    if (::geteuid() == 0 && !user.other()) {
        skipReason = "no unprivileged user to run as";
        return std::nullopt;
    }
    return user;
}

/// The small run, as an unprivileged user, with the output's folder unwritable from the
/// start while the old output itself stays writable: no temporary file can be made, so
/// the run fails and leaves the old output as it was (it must not write the old file in
/// place instead). nullopt with `skipReason` when there is no user to run as.
inline std::optional<std::string> closedBeforeRunReport(const Scenario& scenario, std::string& skipReason) {
    const auto user = closedFolderUser(skipReason);
    if (!user) return std::nullopt;
    const fs::path folder = scenario.target.parent_path();
    ::chmod(folder.c_str(), 0555);
    const Outcome outcome = run(scenario.small, scenario.logs, *user);
    ::chmod(folder.c_str(), 0777);
    Scenario refused = scenario;
    if (!scenario.cannotCreateMessage.empty()) refused.failureMessage = scenario.cannotCreateMessage;
    return failedRunReport(refused, outcome);
}

/// The large run, as an unprivileged user, with the output's folder made unwritable
/// once its temporary file appears: it fails, the old output stays (the temporary file
/// cannot be removed from the closed folder), and once the folder is open again the
/// next run removes it. nullopt with `skipReason` when there is no user to run as.
inline std::optional<std::string> closedFolderReport(const Scenario& scenario, std::string& skipReason) {
    const auto found = closedFolderUser(skipReason);
    if (!found) return std::nullopt;
    const RunAs user = *found;
    const fs::path folder = scenario.target.parent_path();
    bool closed = false;
    const Outcome outcome = runActingMidWay(
        scenario.large, scenario.logs, user, [&] { return !temporariesOf(scenario.target).empty(); },
        [&](Process&) { ::chmod(folder.c_str(), 0555); }, closed);
    ::chmod(folder.c_str(), 0777);
    if (!closed) return "the run ended before it wrote: " + outcome.errors;
    const std::string failed = failedRunReport(scenario, outcome, true);
    return failed + nextRunReport(scenario, user);
}

/// The large run into a file system of `bytes` mounted over the output's folder, which
/// holds the old output: it fails and leaves the old output alone in the folder.
/// nullopt with `skipReason` when no file system can be mounted.
inline std::optional<std::string> fullFileSystemReport(const Scenario& scenario, std::size_t bytes,
                                                       std::string& skipReason) {
    const fs::path folder = scenario.target.parent_path();
    fs::remove_all(folder);
    const auto report = inSmallFileSystem(
        folder, bytes,
        [&] {
            writeOldOutput(scenario.target, scenario.oldOutput);
            return failedRunReport(scenario, run(scenario.large, scenario.logs));
        },
        skipReason);
    fs::create_directories(folder);
    return report;
}

} // namespace data_safety
