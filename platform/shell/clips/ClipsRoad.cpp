#include "platform/shell/clips/ClipsRoad.h"

#include <glib.h>
#include <sys/stat.h>

bool IsClipsInterpreter(const std::string& program)
{
    gchar* clips = g_find_program_in_path("clips");
    struct stat a, b;
    const bool same =
        clips && stat(clips, &a) == 0 && stat(program.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    g_free(clips);
    return same;
}
