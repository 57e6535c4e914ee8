// SPDX-License-Identifier: MIT
// PrivateCupsScheduler: a print scheduler of the tests' own, so printing tests reach a
// real print queue without touching the machine's. It runs Debian's cupsd in the
// foreground with its configuration, spool, state and logs in a temporary folder,
// listens on a local socket only (no network port, no browsing), and has one queue
// whose device is a file: a minimal driver file gives it a known page, printable
// area and resolution, and a pass-through filter writes each job's document (the
// PDF a Qt program sends) to that file. The queue is the scheduler's default. Works
// as root (the scheduler runs its filter as "lp") and needs no service manager. The
// scheduler is stopped by its process id, and also gets SIGTERM when the test
// process dies.
#pragma once

#include "run_program.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace suite_testing {

/// The page of the private queue's driver, in points (1/72 inch).
struct PrivateQueuePage {
    std::string name = "Letter";
    double width = 612;
    double height = 792;
    /// The printable area as the driver states it: left, bottom, right and top edges
    /// measured from the bottom-left corner of the page.
    double left = 18, bottom = 36, right = 594, top = 756;
    int resolution = 600; ///< the driver's resolution, dots per inch
};

class PrivateCupsScheduler {
public:
    /// The queue's name.
    static constexpr const char* kQueue = "suite-file-queue";

    /// Starts the scheduler and makes the default queue; running() says whether that worked.
    explicit PrivateCupsScheduler(const PrivateQueuePage& page = {}) : page_(page) {
        try {
            start();
        } catch (const std::exception& error) {
            failure_ = error.what();
        }
        if (!failure_.empty()) stop();
    }
    ~PrivateCupsScheduler() {
        stop();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PrivateCupsScheduler(const PrivateCupsScheduler&) = delete;
    PrivateCupsScheduler& operator=(const PrivateCupsScheduler&) = delete;

    /// True while the scheduler runs with its queue.
    bool running() const { return failure_.empty() && pid_ > 0; }
    /// Why it is not running, with the scheduler's log.
    const std::string& failure() const { return failure_; }
    /// The scheduler's process id (0 once stopped).
    pid_t pid() const { return pid_; }
    const PrivateQueuePage& page() const { return page_; }
    /// The local socket clients reach it through.
    std::filesystem::path socket() const { return folder_ / "cups.sock"; }
    /// The file the queue writes each job's document to.
    std::filesystem::path jobFile() const { return folder_ / "out" / "job.prn"; }

    /// The environment of a client of this scheduler, for RunProgram: CUPS_SERVER on its
    /// socket, HOME in its folder (no per-user queue options), LPDEST and PRINTER
    /// removed (the scheduler's default queue counts).
    std::vector<std::string> clientEnvironment() const {
        return {"CUPS_SERVER=" + socket().string(), "HOME=" + (folder_ / "home").string(), "LPDEST",
                "PRINTER"};
    }
    /// The same environment for this process, before it first asks for printers.
    void becomeClient() const {
        for (const std::string& entry : clientEnvironment()) {
            const auto equals = entry.find('=');
            if (equals == std::string::npos)
                ::unsetenv(entry.c_str());
            else
                ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }

    /// Jobs the queue has completed.
    int completedJobs() const { return jobs("completed"); }
    /// Jobs the queue has received, completed or not.
    int receivedJobs() const { return jobs("all"); }
    /// Jobs of the queue that `lpstat -W which` lists.
    int jobs(const std::string& which) const {
        const ProgramRun listed = RunProgram({"lpstat", "-W", which, "-o", kQueue}, clientEnvironment());
        std::istringstream lines(listed.output);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(kQueue, 0) == 0) ++count;
        return count;
    }
    /// Waits until `count` jobs have completed; false after `timeout`.
    bool waitForCompletedJobs(int count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (completedJobs() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    /// The scheduler's error log.
    std::string log() const {
        return readFile(folder_ / "log" / "error_log") + readFile(folder_ / "log" / "cupsd.out");
    }

    /// Stops the scheduler by its process id: SIGTERM, then SIGKILL after ten seconds.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = 0;
    }

private:
    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
    void fail(const std::string& what) { throw std::runtime_error(what + "\n" + log()); }

    void start() {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite-cups-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        // The scheduler runs its filter as another user when it runs as root; that user
        // must reach the filter, and a root scheduler only runs filters no one else can change.
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "out", "filter", "home"})
            std::filesystem::create_directories(folder_ / sub);
        writeConfiguration();
        launch();
        waitForSocket();
        const ProgramRun added =
            RunProgram({"lpadmin", "-p", kQueue, "-E", "-v", "file://" + jobFile().string(), "-P",
                        (folder_ / "queue.ppd").string()},
                       clientEnvironment());
        if (added.exitCode != 0) fail("lpadmin could not add the queue: " + added.output);
        const ProgramRun chosen = RunProgram({"lpadmin", "-d", kQueue}, clientEnvironment());
        if (chosen.exitCode != 0) fail("lpadmin could not make the queue the default: " + chosen.output);
    }

    void writeConfiguration() const {
        const std::string root = folder_.string();
        writeFile(folder_ / "cupsd.conf", "Listen " + socket().string() +
                                              "\n"
                                              "Browsing No\nWebInterface No\nLogLevel info\nMaxLogSize 0\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                              "    Allow all\n  </Limit>\n</Policy>\n");
        writeFile(folder_ / "cups-files.conf",
                  "FileDevice Yes\nServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root +
                      "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " +
                      root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                      "/log/page_log\nServerBin /usr/lib/cups\n"
                      "DataDir /usr/share/cups\n");
        const std::filesystem::path filter = folder_ / "filter" / "keep";
        writeFile(filter,
                  "#!/bin/sh\n# The document as it came: the file named in argument 6, or standard input.\n"
                  "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        std::filesystem::permissions(filter, std::filesystem::perms(0755));
        std::filesystem::permissions(folder_ / "filter", std::filesystem::perms(0755));
        std::ostringstream ppd;
        const PrivateQueuePage& p = page_;
        ppd << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
            << "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"SUITEQ.PPD\"\n"
            << "*Manufacturer: \"Suite\"\n*Product: \"(Suite File Queue)\"\n*ModelName: \"Suite File "
               "Queue\"\n"
            << "*ShortNickName: \"Suite File Queue\"\n*NickName: \"Suite File Queue\"\n"
            << "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
            << "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
            << "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 " << filter.string() << "\"\n"
            << "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
            << "*DefaultPageSize: " << p.name << "\n*PageSize " << p.name << ": \"<</PageSize[" << p.width
            << " " << p.height << "]>>setpagedevice\"\n*CloseUI: *PageSize\n"
            << "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
            << "*DefaultPageRegion: " << p.name << "\n*PageRegion " << p.name << ": \"<</PageSize[" << p.width
            << " " << p.height << "]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
            << "*DefaultImageableArea: " << p.name << "\n*ImageableArea " << p.name << ": \"" << p.left << " "
            << p.bottom << " " << p.right << " " << p.top << "\"\n"
            << "*DefaultPaperDimension: " << p.name << "\n*PaperDimension " << p.name << ": \"" << p.width
            << " " << p.height << "\"\n"
            << "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n"
            << "*DefaultResolution: " << p.resolution << "dpi\n*Resolution " << p.resolution
            << "dpi: \"<</HWResolution[" << p.resolution << " " << p.resolution
            << "]>>setpagedevice\"\n*CloseUI: *Resolution\n";
        writeFile(folder_ / "queue.ppd", ppd.str());
    }

    void launch() {
        std::vector<std::string> arguments = {std::filesystem::exists("/usr/sbin/cupsd") ? "/usr/sbin/cupsd"
                                                                                         : "cupsd",
                                              "-f",
                                              "-c",
                                              (folder_ / "cupsd.conf").string(),
                                              "-s",
                                              (folder_ / "cups-files.conf").string()};
        std::vector<std::string> environment = ChangedEnvironment({});
        std::vector<char*> argv = ExecVector(arguments);
        std::vector<char*> envp = ExecVector(environment);
        const std::string output = (folder_ / "log" / "cupsd.out").string();
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child < 0) fail("cannot fork");
        if (child == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) ::_exit(127);
            const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nothing = ::open("/dev/null", O_RDONLY);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            if (nothing >= 0) ::dup2(nothing, 0);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        pid_ = child;
    }

    void waitForSocket() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socket().string();
        if (path.size() >= sizeof address.sun_path) fail("socket path too long: " + path);
        path.copy(address.sun_path, path.size());
        while (true) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                fail("cupsd ended at start (status " + std::to_string(status) + ")");
            }
            const int probe = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool reached = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address),
                                                         sizeof address) == 0;
            if (probe >= 0) ::close(probe);
            if (reached) return;
            if (std::chrono::steady_clock::now() > end) fail("cupsd did not open its socket in 30 seconds");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    PrivateQueuePage page_;
    std::filesystem::path folder_;
    pid_t pid_ = 0;
    std::string failure_;
};

} // namespace suite_testing
