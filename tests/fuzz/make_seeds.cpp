// Writes the ELF seeds and regression inputs of tests/fuzz/corpus/elf: small
// programs of several processors, word sizes and shapes, made by the tests'
// ELF builder. Run once by hand when the builder or the cases change:
//   build/fuzz/make_seeds tests/fuzz/corpus/elf
#include "tests/fixtures/ElfBuilder.h"

#include <fstream>
#include <string>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Writes one seed, replacing a file of that name. The folder must exist already, since the stream
// makes none; the temporary stream is flushed and closed as the statement ends.
void Put(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    const struct {
        const char* name;
        bool wide;
        std::uint16_t machine;
    } machines[] = {
        {"x86-64", true, EM_X86_64}, {"i386", false, EM_386},     {"aarch64", true, EM_AARCH64},
        {"arm", false, EM_ARM},      {"riscv64", true, EM_RISCV}, {"ppc64le", true, EM_PPC64},
        {"s390x", true, EM_S390},    {"mips", false, EM_MIPS},
    };
    // The NUL is added by hand because a string made from a literal stops before its own: 18
    // characters become 19 bytes.
    const std::string loader = std::string("/lib/ld-linux.so.2") + '\0';
    // Four files for each machine, such as "i386-static"; a field not named here keeps the
    // builder's default.
    for (const auto& m : machines) {
        const std::string name = m.name;
        Put(folder, name + "-static", BuildElf({.wide = m.wide, .machine = m.machine}));
        Put(folder, name + "-pie", BuildElf({.wide = m.wide, .machine = m.machine, .type = ET_DYN}));
        Put(folder, name + "-loader", BuildElf({.wide = m.wide, .machine = m.machine, .interpreters = {loader}}));
        Put(folder, name + "-libraries",
            BuildElf({.wide = m.wide,
                      .machine = m.machine,
                      .interpreters = {loader},
                      .dynamicSegments = 1,
                      .needed = 3,
                      .nameLength = 12}));
    }
    // The faults the check once had, each as its file.
    const std::string missing = std::string("/nonexistent/ld.so") + '\0';
    // 4094 names of 4095 characters come to some 16.7 million, which presses on fuzz_elf's bound
    // for the library names kept.
    Put(folder, "regression-amplified-libraries",
        BuildElf({.dynamicSegments = 255, .needed = 4094, .nameLength = 4095}));
    Put(folder, "regression-300-headers", BuildElf({.nullSegments = 299}));
    // With 56 bytes to a wide header, 1170 take 65520 bytes and still fit 64 KiB; 1171 take 65576
    // and do not.
    Put(folder, "regression-1171-headers", BuildElf({.nullSegments = 1170}));
    // The order matters: the ordinary loader comes first, so only a reader that goes on to the
    // second meets the missing one.
    Put(folder, "regression-second-interpreter-missing", BuildElf({.interpreters = {loader, missing}}));
    Put(folder, "regression-relocatable", BuildElf({.type = ET_REL}));
    Put(folder, "regression-core", BuildElf({.type = ET_CORE}));
    Put(folder, "regression-no-headers", BuildElf({.segmentCount = 0}));
    Put(folder, "regression-interpreter-not-nul-ended", BuildElf({.interpreters = {"/lib/ld-linux.so.2"}}));
    // 19 bytes and 4096 more NULs: 4115 in all, though the name itself stays short.
    Put(folder, "regression-interpreter-too-long", BuildElf({.interpreters = {loader + std::string(4096, '\0')}}));
    Put(folder, "regression-interpreter-past-the-end",
        BuildElf({.interpreters = {loader}, .interpreterOffset = 1 << 20}));
    // Widened before the shift, since 1 << 62 would overflow an int.
    Put(folder, "regression-interpreter-size-huge",
        BuildElf({.interpreters = {loader}, .interpreterSize = std::uint64_t(1) << 62}));
    return 0;
}
