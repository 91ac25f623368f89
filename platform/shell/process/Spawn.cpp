/*
 * Starts programs through two processes: a vforked middle one takes a new session and calls
 * posix_spawn, then exits, so the program itself is never our child to reap. An errno from
 * posix_spawn travels back as the middle process's exit status. What could allocate or lock, such
 * as the argument table, the environment and the SpawnPlan, is prepared before the vfork. The free
 * functions at the top do similar setup for a child forked by other means, and one also runs at
 * load time.
 */
#include "platform/shell/process/Spawn.h"

#include "platform/shell/process/Environment.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

// These three run between fork and exec: async-signal-safe calls only.
void ResetSignals()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    // The calls for SIGKILL and SIGSTOP fail, harmlessly, since those two cannot be changed.
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &fallback, nullptr);
}

void StandardDescriptorsOpen()
{
    for (int fd = 0; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0) {
            // open takes the lowest free number, so going upwards from 0 it normally lands on fd
            // itself, and nothing is left to duplicate or close.
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
}

void StdinFromNull()
{
    // With descriptor 0 already taken, as DetachChild's order ensures, this opens elsewhere; dup3
    // with no flags then leaves standard input open across exec, while the original closes there.
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0 && null != STDIN_FILENO)
        dup3(null, STDIN_FILENO, 0);
}

void DetachChild()
{
    setsid();
    ResetSignals();
    StandardDescriptorsOpen();
    StdinFromNull();
}

SpawnPlan::SpawnPlan(const char* folder, int standardError)
{
    posix_spawnattr_init(&attributes_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_init(&actions_);
    for (int fd = STDOUT_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) < 0)
            posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (standardError >= 0)
        posix_spawn_file_actions_adddup2(&actions_, standardError, STDERR_FILENO);
    if (folder)
        posix_spawn_file_actions_addchdir_np(&actions_, folder);
    // File actions run in the order they were added, so this comes last: standardError must still
    // be open when it is duplicated.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
}

SpawnPlan::~SpawnPlan()
{
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
}

int SpawnPlan::Spawn(pid_t* pid, char* const* args, char* const* environment) const
{
    return posix_spawn(pid, args[0], &actions_, &attributes_, args, environment);
}

int InDetachedSession(const std::function<int()>& middle)
{
    // The vforked process shares our memory while our other threads run on:
    // no handler of ours may run in it.
    sigset_t all, ours;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &ours);
    const pid_t child = vfork();
    if (child == 0) {
        setsid();
        // _exit, because the parent's memory is shared: exit would run its atexit handlers and
        // flush its streams.
        _exit(middle());
    }
    const int error = child < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &ours, nullptr);
    if (error)
        return error;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A middle process ended by a signal has no errno to give, so ECHILD stands for that failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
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
    // Fetched here because the first call may take the snapshot, which allocates and must not
    // happen after the vfork.
    char* const* environment = ChildEnvironment();
    const SpawnPlan plan(directory);
    return InDetachedSession([&] {
        pid_t program;
        return plan.Spawn(&program, args.data(), environment);
    });
}

// Started with descriptors 0 to 2 closed, we would have the next file or
// socket we open land on one of them, and hand it to every program we start
// as its standard input or output. They are filled before anything opens.
__attribute__((constructor)) static void KeepStandardDescriptorsTaken() { StandardDescriptorsOpen(); }
