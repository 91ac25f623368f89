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

// What `path` is, from one opening and one reading of its head. A program is
// a regular file we may execute that begins with the ELF magic or with "#!",
// or one we may execute but not read (only the kernel can tell what it is,
// and it is started in a terminal, where either kind works); one that would
// be a program but lies on a file system mounted noexec is a program with
// that problem; any other file, executable bit or not, is a document. A
// file whose opening or reading the file system fails (an I/O error, a share
// gone; not a mere lack of permission) is told by its readError alone.
// Console or graphical is decided by, in order:
//  1. the Terminal key of an installed desktop entry whose Exec or TryExec
//     names this very file;
//  2. for ELF files, whether the libraries it asks for include a display
//     library (libX11, libxcb, libwayland-client, GTK, Qt's GUI, SDL, ...):
//     with one, or when they cannot be told, it is graphical, without any a
//     console program;
//  3. a script is a console program.
// A relative interpreter is looked for in `directory`, where the program is
// to start (ours when empty). Only the file's headers are read, within one
// budget whatever the file claims (FileHead.h).
FileLook ExamineFile(const std::string& path, const std::string& directory = {});

// Only whether the program `path` would start (as ExamineFile's problem),
// for a program found on PATH, which needs no classifying.
StartProblem CheckProgramStarts(const std::string& path);
