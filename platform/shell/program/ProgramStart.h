// Whether the kernel would start a program, foretold from the file as the
// kernel reads it: binfmt_misc's formats first, then its ELF loader (the
// file's type, processor, program headers and the loader it names) and its
// "#!" loader (the interpreter named, itself a program the kernel loads).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/program/StartProblem.h"

#include <string>
#include <string_view>

class FileHead;

inline bool IsElf(std::string_view head)
{
    return head.substr(0, 4) == std::string_view("\x7f"
                                                 "ELF",
                                                 4);
}
inline bool IsScript(std::string_view head) { return head.substr(0, 2) == "#!"; }

struct ElfImage;

// The program `path`, open as `file`, whose first bytes are `head`; `elf`
// its image in this machine's layout when it is an ELF file. A relative
// interpreter or loader is looked for in `directory`, where the program
// starts (ours when empty).
StartProblem CheckStart(const FileHead& file, std::string_view head, const ElfImage* elf, const std::string& path,
                        const std::string& directory);
