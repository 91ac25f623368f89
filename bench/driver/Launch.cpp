/*
 * Starts programs and measures them from outside: Launch forks and execs, Stop and Reaped collect
 * the exit, and MemoryOf and CpuMsOf parse /proc. Launch returns only once the exec has succeeded
 * or failed, so the caller gets either the exec's own time or an exception, never a pid whose exec
 * failed. A pid passed to Stop or Reaped has to be a child of ours not reaped yet, as both rely on
 * waitpid.
 */
#include "Launch.h"

#include "Clock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

Started Launch(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::string>& environment)
{
    // The child writes its clock here just before exec.
    auto* shared =
        static_cast<double*>(mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED)
        throw std::runtime_error("mmap failed");
    // The extra null pointer at the end is where execv stops reading.
    std::vector<char*> args(argv.size() + 1, nullptr);
    std::transform(argv.begin(), argv.end(), args.begin(),
                   [](const std::string& a) { return const_cast<char*>(a.c_str()); });
    // Closed by a successful exec; an errno arrives through it otherwise.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        int error = 0;
        // putenv replaces a name already set, so of two settings with one name the later wins.
        for (const std::string& setting : environment)
            putenv(const_cast<char*>(setting.c_str()));
        if (chdir(folder.c_str()) == 0) {
            *shared = NowMs();
            execv(args[0], args.data());
        }
        error = errno;
        [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
        _exit(127);
    }
    // While our copy of the write end stayed open, the read below would wait for ever after a
    // successful exec.
    close(report[1]);
    int error = 0;
    const bool failed = read(report[0], &error, sizeof error) == sizeof error;
    close(report[0]);
    const Started s{pid, *shared};
    munmap(shared, sizeof(double));
    if (failed) {
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    return s;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double Reaped(pid_t pid, double timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return NowMs();
        // Polling every 0.2 ms keeps the time returned close to the real end.
        usleep(200);
    }
    return -1;
}

Memory MemoryOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    std::string key;
    double kib = 0;
    // A process already gone has no file to read, and its sizes stay 0.
    while (status >> key) {
        if (key == "VmRSS:" && status >> kib)
            m.residentMiB = kib / 1024;
        else if (key == "RssAnon:" && status >> kib)
            m.anonymousMiB = kib / 1024;
    }
    return m;
}

double CpuMsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold spaces; the fields after it do not.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    double ticks = 0;
    // utime and stime are the 12th and 13th fields after the name.
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::strtod(field.c_str(), nullptr);
    // 25 ticks at 100 a second make 250 ms.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}
