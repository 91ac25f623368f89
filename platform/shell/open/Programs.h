// Tells programs from documents, and console programs from graphical ones,
// and whether a program would start at all.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/program/StartProblem.h"

#include <string>

enum class FileKind {
    Document,  // opened by the default application for its type
    ConsoleProgram,  // started in a terminal window
    WindowProgram,  // started as it is
};

struct FileLook {
    FileKind kind = FileKind::Document;
    StartProblem problem;  // for a program: why the kernel would refuse it
    int readError = 0;  // the errno its file system failed reading it with
};

// What `path` is, from one reading of its head (FileHead.h's budget): a
// program is a regular file we may execute that starts with the ELF magic or
// "#!", or one we may execute but not read (then in a terminal); on a noexec
// mount it is a program with that problem; anything else is a document. A
// file its file system fails to open or read (not a mere lack of permission)
// is told by its readError alone. Console or graphical: an installed desktop
// entry's Terminal key for this very file, else for ELF whether it links a
// display library (graphical when it cannot be told), else console. A
// relative interpreter is looked for in `directory` (ours when empty).
FileLook ExamineFile(const std::string& path, const std::string& directory = {});

// Only whether the program `path` would start (as ExamineFile's problem),
// for a program found on PATH, which needs no classifying.
StartProblem CheckProgramStarts(const std::string& path);
