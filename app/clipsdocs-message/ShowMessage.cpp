// clipsdocs-message CAPTION TEXT: our message box for a program of ours with
// no window, the knowledge-base launcher, which execs this only when it has
// a failure to show: the launcher itself then loads no toolkit on its road
// to CLIPS. Ends with status 1, the launcher's for a failure, once the box
// is closed (at once with no display to show it on).
#include "platform/classic/StandaloneMessage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: clipsdocs-message CAPTION TEXT\n");
        return 2;
    }
    // The toolkit is given the program's name alone: a caption or text that
    // looks like one of its options is never taken for one.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    ShowStandaloneMessage(toolkitArgc, toolkitArgv, argv[1], argv[2]);
    return 1;
}
