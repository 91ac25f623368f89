// Why the kernel would refuse to start a program: what it checks before
// running anything (an ELF file's type, processor and program headers, the
// loader it names, a script's interpreter), told the way the shell tells the
// user. Only what the kernel is sure to refuse is a problem: what it might
// run (another processor's program it may emulate, say) is not.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string>

struct StartProblem {
    enum Kind {
        None,
        NotThisMachine,  // an ELF file for another processor
        CutShort,  // an ELF file whose headers are cut short or malformed
        NotAProgram,  // an ELF file of another type: relocatable, core
        LoaderMissing,  // `detail`, the loader it names, is not there
        LoaderNotExecutable,  // `detail` is there but the kernel will not load it
        NoInterpreter,  // "#!" names none
        InterpreterCut,  // the interpreter's name runs past what the kernel reads of "#!"
        InterpreterMissing,  // `detail`, the interpreter of "#!", is not there
        InterpreterNotExecutable,  // `detail` is there but may not be run
        CarriageReturn,  // the "#!" line ends in CR LF
        NoExecMount,  // the file is on a file system mounted noexec
    } kind = None;
    std::string detail;
};
