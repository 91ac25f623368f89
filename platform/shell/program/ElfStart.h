// What this machine's kernel says to an ELF program before running any of
// it (load_elf_binary up to its point of no return).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/program/StartProblem.h"

#include <string>

class FileHead;
struct ElfImage;

// `image` is `file` read in this machine's layout, null when its header is
// cut short. A relative loader is looked for in `directory` (ours when empty).
StartProblem CheckElfStart(const FileHead& file, const ElfImage* image, const std::string& directory);

// `name` resolved against `directory` when it is relative and `directory` is given.
std::string InDirectory(const std::string& name, const std::string& directory);
