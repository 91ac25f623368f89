// Tells programs from documents, and console programs from graphical ones.
#pragma once

#include <string>

enum class FileKind {
    Document,  // opened by the default application for its type
    ConsoleProgram,  // started in a terminal window
    WindowProgram,  // started as it is
};

// `path` must exist. A program is a regular file we may execute that begins
// with the ELF magic or with "#!"; any other file, executable bit or not,
// is a document. Console or graphical is decided by, in order:
//  1. the Terminal key of an installed desktop entry whose Exec or TryExec
//     names this very file;
//  2. for ELF files, whether the libraries it asks for include a display
//     library (libX11, libxcb, libwayland-client, GTK, Qt's GUI, SDL, ...):
//     with one it is graphical, without any a console program;
//  3. a script is a console program.
FileKind ClassifyFile(const std::string& path);

// Whether `path` is a "#!" script whose interpreter is not there to run it.
bool ScriptInterpreterMissing(const std::string& path);
