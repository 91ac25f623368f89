// Tells programs from documents, and console programs from graphical ones,
// and whether a program would start at all.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/StartProblem.h"

#include <string>

enum class FileKind {
    Document,  // opened by the default application for its type
    ConsoleProgram,  // started in a terminal window
    WindowProgram,  // started as it is
};

// `path` must exist. A program is a regular file we may execute that begins
// with the ELF magic or with "#!", or one we may execute but not read (only
// the kernel can tell what it is, and it is started in a terminal, where
// either kind works); any other file, executable bit or not, is a document.
// Console or graphical is decided by, in order:
//  1. the Terminal key of an installed desktop entry whose Exec or TryExec
//     names this very file;
//  2. for ELF files, whether the libraries it asks for include a display
//     library (libX11, libxcb, libwayland-client, GTK, Qt's GUI, SDL, ...):
//     with one it is graphical, without any a console program;
//  3. a script is a console program.
// Only the file's headers are read, a few kilobytes whatever its size.
FileKind ClassifyFile(const std::string& path);

// Why the kernel would refuse to start the program `path` (StartProblem.h).
StartProblem CheckProgramStarts(const std::string& path);
