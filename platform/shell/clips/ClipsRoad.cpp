/*
 * Recognises the CLIPS interpreter by device and inode, so a link to it matches whatever its name,
 * and a copy does not.
 */
#include "platform/shell/clips/ClipsRoad.h"

#include "platform/shell/process/ProgramOnPath.h"

#include <sys/stat.h>

bool IsClipsInterpreter(const std::string& program)
{
    const auto clips = ProgramOnPath("clips");
    struct stat a, b;
    return clips && stat(clips->c_str(), &a) == 0 && stat(program.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
