// The "#!" line of a script as the kernel reads it (binfmt_script): from its
// buffer of the file's first 256 bytes only, NUL-padded when the file is
// shorter, with the very same rules for where the interpreter's name ends.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The kernel's buffer for the first bytes of a program (BINPRM_BUF_SIZE).
constexpr std::size_t kProgramBuffer = 256;

struct ScriptLine {
    enum Status {
        Named,  // `interpreter` is what the kernel opens
        NoName,  // nothing but blanks after "#!": ENOEXEC
        NameCut,  // no line end, blank or NUL in the buffer after the name: ENOEXEC
    } status = NoName;
    std::string interpreter;  // may end in CR, as the kernel keeps it
    std::string argument;  // the one optional argument, empty when none
};

// `head` is the file's first bytes (at least kProgramBuffer of them when the
// file has that many) and begins with "#!".
ScriptLine ReadScriptLine(std::string_view head);
