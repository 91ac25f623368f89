// Why the kernel would refuse to start a program: what it checks before
// running anything (an ELF file's class and processor, the loader it names, a
// script's interpreter), told the way the shell tells the user.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

struct StartProblem {
    enum Kind {
        None,
        NotThisMachine,  // an ELF file for another processor or word size
        CutShort,  // an ELF file whose headers are cut short
        LoaderMissing,  // `detail`, the loader it names, is not there
        NoInterpreter,  // "#!" names none
        InterpreterMissing,  // `detail`, the interpreter of "#!", is not there
        InterpreterNotExecutable,  // `detail` is there but may not be run
        CarriageReturn,  // the "#!" line ends in CR LF
    } kind = None;
    std::string detail;
};
