#include "platform/shell/terminal/TerminalSpawn.h"

#include "platform/shell/process/Environment.h"
#include "platform/shell/process/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// A terminal that handed its window to a server of its own and ended well
// (gnome-terminal does) is given this long for the program to start there;
// one still running, this long. Slow to come up is not a failure.
constexpr long kAfterHandOverMs = 10000;
constexpr long kWhileRunningMs = 30000;

// Everything from here to the anonymous namespace's end runs in the forked
// watcher of a program with threads: async-signal-safe calls only, no
// allocation.
long NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void WriteAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        at += n;
        size -= size_t(n);
    }
}

// Closes every descriptor but 0 to 2 and the three given, so that the
// watcher, which lives as long as the terminal, holds nothing of ours (our
// X connection above all, which would outlive our exit).
void KeepOnly(int a, int b, int c)
{
    int keep[] = {a, b, c};
    for (int i = 1; i < 3; ++i)
        for (int j = i; j > 0 && keep[j] < keep[j - 1]; --j)
            std::swap(keep[j], keep[j - 1]);
    unsigned from = 3;
    for (int fd : keep) {
        if (unsigned(fd) > from)
            syscall(SYS_close_range, from, unsigned(fd) - 1, 0u);
        from = unsigned(fd) + 1;
    }
    syscall(SYS_close_range, from, ~0u, 0u);
}

struct Watch {
    int verdict = -1;  // to us; -1 once the verdict is sent
    int listener = -1;  // for the runner
    int errors = -1;  // the terminal's standard error; -1 at its end
    int terminalDone = -1;  // pidfd of the terminal; -1 once reaped
    int runner = -1;  // the runner's connection
    pid_t terminal = -1;
    long deadline = 0;
    size_t saidLength = 0;
    bool lineDone = false;
    TerminalVerdict v;
};

void Send(Watch& w, TerminalVerdict::Kind kind)
{
    if (w.verdict < 0)
        return;
    w.v.kind = kind;
    w.v.said[w.saidLength] = 0;
    WriteAll(w.verdict, &w.v, sizeof w.v);
    close(w.verdict);
    close(w.listener);
    w.verdict = w.listener = -1;
}

// Passes what the terminal says on to our standard error, keeping its first
// line that is not empty.
void PassOn(Watch& w)
{
    char buffer[4096];
    const ssize_t n = read(w.errors, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return;
    if (n <= 0) {
        close(w.errors);
        w.errors = -1;
        return;
    }
    WriteAll(STDERR_FILENO, buffer, size_t(n));
    for (ssize_t i = 0; i < n && !w.lineDone; ++i) {
        if (buffer[i] == '\n')
            w.lineDone = w.saidLength > 0;
        else if (w.saidLength < sizeof w.v.said - 1)
            w.v.said[w.saidLength++] = buffer[i];
    }
}

// What the terminal said before it ended: already in the pipe.
void PassOnTheRest(Watch& w)
{
    pollfd p = {w.errors, POLLIN, 0};
    while (w.errors >= 0 && poll(&p, 1, 0) > 0)
        PassOn(w);
}

// The runner's word: "ok 0", or "err" and the errno.
void Hear(Watch& w)
{
    char line[32] = {};
    const ssize_t n = read(w.runner, line, sizeof line - 1);
    close(w.runner);
    w.runner = -1;
    if (n >= 2 && std::strncmp(line, "ok", 2) == 0) {
        Send(w, TerminalVerdict::Started);
    } else if (n > 4 && std::strncmp(line, "err ", 4) == 0) {
        for (const char* d = line + 4; *d >= '0' && *d <= '9'; ++d)
            w.v.error = w.v.error * 10 + (*d - '0');
        Send(w, TerminalVerdict::ProgramFailed);
    }
}

// The runner's word, when it came in the same moment as the terminal's end
// (a runner that could not start the program ends soon after it tells).
void HearPending(Watch& w)
{
    pollfd p = {w.listener, POLLIN, 0};
    if (w.runner < 0 && w.listener >= 0 && poll(&p, 1, 0) > 0)
        w.runner = accept4(w.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (w.runner >= 0)
        Hear(w);
}

void Reap(Watch& w)
{
    int status = 0;
    if (waitpid(w.terminal, &status, WNOHANG) != w.terminal)
        return;
    close(w.terminalDone);
    w.terminalDone = -1;
    w.v.status = status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (w.deadline > NowMs() + kAfterHandOverMs)
            w.deadline = NowMs() + kAfterHandOverMs;
        return;
    }
    PassOnTheRest(w);
    HearPending(w);
    Send(w, TerminalVerdict::TerminalFailed);
}

[[noreturn]] void WatchTerminal(Watch& w)
{
    while (w.verdict >= 0 || w.errors >= 0 || w.terminalDone >= 0) {
        pollfd p[4] = {
            {w.errors, POLLIN, 0}, {w.terminalDone, POLLIN, 0}, {w.listener, POLLIN, 0}, {w.runner, POLLIN, 0}};
        const long left = w.deadline - NowMs();
        const int ready = poll(p, 4, w.verdict < 0 ? -1 : int(left > 0 ? left : 0));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready == 0 && w.verdict >= 0)
            Send(w, TerminalVerdict::NeverStarted);
        if (p[0].revents)
            PassOn(w);
        if (p[2].revents && w.runner < 0)
            w.runner = accept4(w.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (p[3].revents)
            Hear(w);
        if (p[1].revents)
            Reap(w);
    }
    _exit(0);
}

// The watcher: starts the terminal, tells us whether it could, then watches.
// The terminal is cloned without a copy of the watcher's memory, which is a
// copy of ours.
[[noreturn]] void RunWatcher(const SpawnPlan& plan, char* const* args, char* const* environment, int verdict,
                             int listener, int errors[2])
{
    ResetSignals();
    signal(SIGPIPE, SIG_IGN);  // our standard error may be gone before the terminal
    pid_t terminal = -1;
    const int error = plan.Spawn(&terminal, args, environment);
    close(errors[1]);
    WriteAll(verdict, &error, sizeof error);
    if (error)
        _exit(0);
    Watch w;
    w.verdict = verdict;
    w.listener = listener;
    w.errors = errors[0];
    w.terminal = terminal;
    w.deadline = NowMs() + kWhileRunningMs;
    KeepOnly(w.verdict, w.listener, w.errors);
    w.terminalDone = int(syscall(SYS_pidfd_open, terminal, 0));
    WatchTerminal(w);
}

}  // namespace

int ListenForRunner(std::string& name)
{
    static unsigned serial = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    name = "clipsdocs." + std::to_string(getpid()) + "." + std::to_string(++serial) + "." + std::to_string(now.tv_nsec);
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = socklen_t(sizeof(sa_family_t) + 1 + name.size());
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(s, 4) == 0)
        return s;
    if (s >= 0)
        close(s);
    return -1;
}

TerminalStart SpawnTerminal(const std::vector<std::string>& argv, const std::string& folder, int listener)
{
    const std::vector<char*> args = ArgumentTable(argv);
    char* const* environment = ChildEnvironment();
    int verdict[2], errors[2];
    if (pipe2(verdict, O_CLOEXEC) != 0)
        return {errno, -1};
    if (pipe2(errors, O_CLOEXEC) != 0) {
        const int error = errno;
        close(verdict[0]);
        close(verdict[1]);
        return {error, -1};
    }
    const SpawnPlan plan(folder.c_str(), errors[1]);
    // The watcher, the one copy of our memory made: the first word on
    // `verdict` is whether the terminal started.
    const int error = InDetachedSession([&] {
        const pid_t watcher = _Fork();
        if (watcher == 0) {
            close(verdict[0]);
            RunWatcher(plan, args.data(), environment, verdict[1], listener, errors);
        }
        return watcher < 0 ? errno : 0;
    });
    close(verdict[1]);
    close(errors[0]);
    close(errors[1]);
    if (error) {
        close(verdict[0]);
        return {error, -1};
    }
    int started = 0;
    ssize_t got;
    while ((got = read(verdict[0], &started, sizeof started)) < 0 && errno == EINTR) {
    }
    if (got != sizeof started || started != 0) {
        close(verdict[0]);
        // No word is no errno: whether the terminal started is not known.
        return got == sizeof started ? TerminalStart{started, -1} : TerminalStart{0, -1, true};
    }
    return {0, verdict[0]};
}

bool ReadVerdict(int fd, TerminalVerdict& verdict)
{
    ssize_t got;
    while ((got = read(fd, &verdict, sizeof verdict)) < 0 && errno == EINTR) {
    }
    return got == sizeof verdict;
}
