/*
 * Starts a program through two forks and learns whether it ran from a close-on-exec pipe. A failed
 * step before or at exec sends its errno through Fail; a successful exec closes the pipe's last
 * writing end, so the parent reads end of file and returns 0. DetachChild gives the same signals
 * and standard input to a process forked elsewhere.
 */
#include "platform/shell/Spawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Everything below runs between fork and exec: async-signal-safe calls only.
void ResetSignals()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    // Ignored signals and the blocked mask would outlive exec. SIGKILL and SIGSTOP refuse the
    // change, which does no harm.
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &fallback, nullptr);
}

void StdinFromNull()
{
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0 && null != STDIN_FILENO)
        dup3(null, STDIN_FILENO, 0);
}

// Marks every descriptor above standard error close-on-exec.
void CloseOurDescriptorsOnExec() { syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC); }

[[noreturn]] void Fail(int pipe, int error)
{
    while (write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

}  // namespace

void DetachChild()
{
    setsid();
    ResetSignals();
    StdinFromNull();
}

int SpawnDetached(const std::vector<std::string>& argv, const char* directory)
{
    // Built before the fork, because allocating memory is not async-signal-safe.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        // The grandchild runs the program; the child ends at once, so the
        // program is nobody's child of ours and needs no reaping.
        const pid_t program = fork();
        if (program < 0)
            Fail(report[1], errno);
        if (program > 0)
            _exit(0);
        ResetSignals();
        StdinFromNull();
        if (directory && chdir(directory) != 0)
            Fail(report[1], errno);
        // Marked rather than closed, so that the pipe is still there for Fail should execve
        // return.
        CloseOurDescriptorsOnExec();
        execve(args[0], args.data(), environ);
        Fail(report[1], errno);
    }
    // While our own writing end stayed open, the read below would never see end of file.
    close(report[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == sizeof error ? error : 0;
}
