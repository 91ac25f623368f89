// The desktop shell: carries out a verb on a file the way the desktop's
// file manager would.
#pragma once

#include "platform/types/Types.h"

#include <cstdint>

// A small number (32 or less) when the shell failed, anything larger when
// it succeeded.
using HINSTANCE = std::intptr_t;

inline constexpr HINSTANCE SE_ERR_FNF = 2;  // the file does not exist
inline constexpr HINSTANCE SE_ERR_PNF = 3;  // nor does its folder
inline constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;  // no permission
inline constexpr HINSTANCE SE_ERR_OOM = 8;  // out of memory
inline constexpr HINSTANCE ERROR_BAD_FORMAT = 11;  // not a program this machine can run
inline constexpr HINSTANCE SE_ERR_DDETIMEOUT = 28;  // given up waiting: the user stopped it
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;  // no application for this kind of file
inline constexpr HINSTANCE SHELL_EXECUTE_OK = 42;

// Carries out `operation` ("open", or null for the same) on `file`, a path
// in the file system's own bytes:
//  - a program (an executable ELF file or script) starts, detached from us,
//    with `parameters` as its arguments, in `directory` or our current one;
//    a console program gets a terminal window of its own;
//  - anything else opens in the default application for its type.
// No shell ever reads the file name. On failure the shell tells the user in
// a message box owned by `owner` and returns one of the codes above.
// `showCommand` is accepted for the window the program opens; desktops here
// leave that to the program.
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);
