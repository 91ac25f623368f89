/* clipsdocs-run: what a terminal window runs for us.
 *
 *   clipsdocs-run REPORT FOLDER PROGRAM [ARGUMENT...]
 *
 * Every word is written with ASCII letters, digits and "/." only; any other
 * byte, "_" included, is "_" and two hex digits, and a lone "_" is the empty
 * word. Terminals differ in how they read their command: some split it again
 * at blanks, some hand it to a shell, some take a word that begins with "-"
 * for an option of their own. Words like these read the same whichever they
 * do, and are decoded here, where nothing reads them but us.
 *
 * It goes to FOLDER (the terminal may have started us elsewhere), starts
 * PROGRAM under exactly its bytes, and tells the program that asked for the
 * window, through the abstract socket REPORT, whether it started. Should the
 * program fail (not start, or end with an error or a signal), the window
 * stays with a word until Enter is pressed, so that what it said can be read.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/* Decodes `word` in place; returns 0 when it is not well formed. */
static int Decode(char* word)
{
    if (strcmp(word, "_") == 0) {
        word[0] = 0;
        return 1;
    }
    char* out = word;
    for (const char* in = word; *in; ++out) {
        if (*in != '_') {
            *out = *in++;
            continue;
        }
        const int high = HexDigit(in[1]), low = high < 0 ? -1 : HexDigit(in[2]);
        if (low < 0 || (high == 0 && low == 0))
            return 0;
        *out = (char)(high * 16 + low);
        in += 3;
    }
    *out = 0;
    return 1;
}

/* Tells the waiting program `what`: "ok", or "err" and an errno. */
static void Report(const char* name, const char* what, int error)
{
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    const size_t length = strnlen(name, sizeof address.sun_path - 1);
    memcpy(address.sun_path + 1, name, length); /* sun_path[0] = 0: abstract */
    char line[32];
    const int n = snprintf(line, sizeof line, "%s %d\n", what, error);
    if (connect(s, (struct sockaddr*)&address, (socklen_t)(sizeof(sa_family_t) + 1 + length)) == 0)
        (void)!write(s, line, (size_t)n);
    close(s);
}

static void WaitForEnter(int status)
{
    printf("\n[Программа завершилась с кодом %d. Нажмите Enter, чтобы закрыть окно.]\n", status);
    fflush(stdout);
    for (int c; (c = getchar()) != EOF && c != '\n';) {
    }
}

/* Starts the program; returns its pid, or -1 with errno set to why not. */
static pid_t Start(char** argv)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        close(report[0]);
        execve(argv[0], argv, environ);
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (child < 0 || got == sizeof error) {
        if (child > 0)
            waitpid(child, NULL, 0);
        errno = child < 0 ? errno : error;
        return -1;
    }
    return child;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: clipsdocs-run REPORT FOLDER PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    /* Decoded in copies: shortened in place, the words would leave their
     * tails in the command line that ps shows. */
    for (int i = 1; i < argc; ++i)
        if (!(argv[i] = strdup(argv[i])) || !Decode(argv[i])) {
            fprintf(stderr, "clipsdocs-run: badly written word: %s\n", argv[i]);
            return 2;
        }
    const char* report = argv[1];
    if (chdir(argv[2]) != 0) {
        const int error = errno;
        fprintf(stderr, "Не удаётся перейти в папку «%s»: %s\n", argv[2], strerror(error));
        Report(report, "err", error);
        WaitForEnter(127);
        return 127;
    }
    /* Ctrl+C and Ctrl+\ are for the program; we stay to keep its window. */
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    const pid_t child = Start(argv + 3);
    if (child < 0) {
        const int error = errno;
        fprintf(stderr, "Не удаётся запустить «%s»: %s\n", argv[3], strerror(error));
        Report(report, "err", error);
        WaitForEnter(127);
        return 127;
    }
    Report(report, "ok", 0);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code != 0)
        WaitForEnter(code);
    return code;
}
