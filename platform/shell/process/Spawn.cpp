#include "platform/shell/process/Spawn.h"

#include "platform/shell/process/Environment.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Marks every descriptor above standard error close-on-exec.
void CloseOurDescriptorsOnExec() { syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC); }

}  // namespace

// Everything below runs between fork and exec: async-signal-safe calls only.
void ResetSignals()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &fallback, nullptr);
}

void StandardDescriptorsOpen()
{
    for (int fd = 0; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
}

void StdinFromNull()
{
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0 && null != STDIN_FILENO)
        dup3(null, STDIN_FILENO, 0);
}

void FailChild(int pipe, int error)
{
    while (write(pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

void DetachChild()
{
    setsid();
    ResetSignals();
    StandardDescriptorsOpen();
    StdinFromNull();
}

void ExecProgram(char* const* args, const char* folder, char* const* environment, int report)
{
    ResetSignals();
    StandardDescriptorsOpen();
    StdinFromNull();
    if (folder && chdir(folder) != 0)
        FailChild(report, errno);
    CloseOurDescriptorsOnExec();
    execve(args[0], args, environment);
    FailChild(report, errno);
}

int ForkDetached(int report, const std::function<void()>& grandchild)
{
    const pid_t middle = fork();
    if (middle < 0)
        return errno;
    if (middle == 0) {
        setsid();
        const pid_t program = fork();
        if (program < 0)
            FailChild(report, errno);
        if (program == 0)
            grandchild();
        _exit(program > 0 ? 0 : 127);
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

std::vector<char*> ArgumentTable(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

int SpawnDetached(const std::vector<std::string>& argv, const char* directory)
{
    const std::vector<char*> args = ArgumentTable(argv);
    char* const* environment = ChildEnvironment();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    int error = ForkDetached(report[1], [&] {
        close(report[0]);
        ExecProgram(args.data(), directory, environment, report[1]);
    });
    close(report[1]);
    // Nothing comes once the program runs: the pipe closes on its exec.
    while (!error && read(report[0], &error, sizeof error) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return error;
}

// Started with descriptors 0 to 2 closed, we would have the next file or
// socket we open land on one of them, and hand it to every program we start
// as its standard input or output. They are filled before anything opens.
__attribute__((constructor)) static void KeepStandardDescriptorsTaken() { StandardDescriptorsOpen(); }
