// The formats registered with the kernel's binfmt_misc (an emulator for
// another processor's programs, say). The kernel tries them before its own
// ELF and "#!" loaders, so a file one of them takes may run whatever those
// would say of it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>
#include <string_view>

// Whether an enabled entry in `folder` (where binfmt_misc is mounted) takes
// the program `path`, whose first bytes are `head`: by its magic bytes and
// mask, or by its name's extension.
bool TakenByBinfmtMisc(std::string_view head, const std::string& path,
                       const std::string& folder = "/proc/sys/fs/binfmt_misc");
