// The start check against the kernel itself: each case is a small program
// made here, looked at by the check the shell runs and then started with a
// real execve. The check may refuse only what the kernel refuses, and where
// it says a program starts, the kernel starts it.
#include "platform/shell/open/Programs.h"
#include "platform/shell/program/BinfmtMisc.h"
#include "platform/shell/program/ElfFile.h"
#include "platform/shell/program/ElfLibraries.h"
#include "platform/shell/program/FileHead.h"
#include "tests/fixtures/ElfBuilder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// QTest keeps the cells of a data table by their Qt meta type. The bytes of a program, NULs
// included, go this way from kernelDecides_data to kernelDecides as one std::string.
Q_DECLARE_METATYPE(std::string)

// The cases name only what differs from a plain program; the rest keep
// their defaults, which is what designated initializers are for.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Owned by the test class: made in initTestCase, deleted in cleanupTestCase, which removes the
// directory with all it holds. In() dereferences it, so no path can be built before initTestCase
// has run.
QTemporaryDir* folder = nullptr;
std::string In(const std::string& name) { return folder->path().toStdString() + "/" + name; }

void WriteProgram(const std::string& path, const std::string& bytes, mode_t mode = 0755)
{
    // The stream is a temporary, so the file is written and closed at the end of this statement. A
    // file still open for writing cannot be executed: execve would answer ETXTBSY instead of the
    // errno under test.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Sets the mode exactly, since chmod is not narrowed by the umask, and does so for a file that
    // was there before too.
    chmod(path.c_str(), mode);
}

// What execve of `path` in `directory` does: 0 when the kernel started it,
// else its errno. The child's own run is not waited on past a generous
// deadline; a child that hangs is killed by its PID.
int Exec(const std::string& path, const std::string& directory = {})
{
    // The pipe tells a start from a refusal. Both ends are close-on-exec, so a successful execve
    // closes the child's write end and the parent reads end-of-file; a refused one leaves the end
    // open and the child sends its errno through it.
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        // The program's input and output go nowhere, so it cannot wait for a terminal or mix its
        // text into the test log. Descriptors made by dup2 are not close-on-exec and stay open for
        // the program.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        // Changed in the child alone; the test process stays in its own folder.
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        char* const envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        // Not execvp, which answers ENOEXEC by handing the file to a shell and would hide the very
        // errno wanted here.
        execve(path.c_str(), argv, envp);
        // Saved at once, before write can change errno.
        const int error = errno;
        (void)!write(pipe[1], &error, sizeof error);
        // _exit skips the exit handlers and the buffered output the child inherited from the test
        // process.
        _exit(127);
    }
    // Without this the parent would hold a write end itself, and the read below would never see
    // end-of-file after a successful start.
    close(pipe[1]);
    int error = 0;
    // Blocks until execve is decided: a whole int means it failed, zero bytes that the program
    // started.
    const bool failed = read(pipe[0], &error, sizeof error) == sizeof error;
    close(pipe[0]);
    // Up to 300 rounds of 100 ms, about 30 seconds. WNOHANG gives 0 while the child runs and its
    // PID once it has ended, which also reaps it.
    for (int waited = 0; waited < 300 && waitpid(child, nullptr, WNOHANG) == 0; ++waited)
        usleep(100 * 1000);
    // For a child already reaped above waitpid gives -1, not 0, so only one still running is
    // killed and then reaped.
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // The program's exit status plays no part: one that starts and then fails by itself still
    // counts as started.
    return failed ? error : 0;
}

// The number is used as an index, so the names must stand in the order of StartProblem::Kind; a
// new kind needs its name at the same place. A number outside the table gives "?".
const char* KindName(int kind)
{
    static const char* const names[] = {"None",
                                        "NotThisMachine",
                                        "CutShort",
                                        "NotAProgram",
                                        "LoaderMissing",
                                        "LoaderNotExecutable",
                                        "NoInterpreter",
                                        "InterpreterCut",
                                        "InterpreterMissing",
                                        "InterpreterNotExecutable",
                                        "CarriageReturn",
                                        "NoExecMount"};
    return kind >= 0 && kind < int(std::size(names)) ? names[kind] : "?";
}

std::string Elf(ElfLayout layout) { return BuildElf(layout); }
// Appends a real zero byte that counts in the string's size, as the interpreter entry of an ELF
// file needs; adding the literal "\0" would append nothing.
std::string WithNul(const std::string& s) { return s + '\0'; }

}  // namespace

// QTest runs initTestCase first, so the files it writes are there for the data function and for
// every test. kernelDecides then runs once for each row of kernelDecides_data.
class ProgramCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { delete folder; }
    void kernelDecides_data();
    void kernelDecides();
    void relativeInterpreterIsLookedForWhereTheProgramStarts();
    void binfmtMiscEntriesAsTheKernelMatchesThem();
    void amplifiedLibraryListIsBounded();
    void cutShortAnywhereNeverGivesOtherLibraries();
};

void ProgramCheckTest::initTestCase()
{
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    // A loader of our own: a position-independent program that exits with 7.
    WriteProgram(In("loader"), Elf({.type = ET_DYN}));
    // Ten bytes, fewer than an ELF header has. The same file gives EIO when named as a loader and
    // ENOEXEC when named as a script's interpreter.
    WriteProgram(In("text"), "just text\n");
    WriteProgram(In("inner-script"), "#!/bin/sh\nexit 7\n");
    // Serves as a loader and an interpreter that is no regular file, and later as a starting
    // folder that lacks the relative interpreter.
    mkdir(In("a-folder").c_str(), 0755);
    // Scripts whose interpreters are scripts, down to the shell.
    WriteProgram(In("chain0"), "#!/bin/sh\nexit 7\n");
    // Each script names the one before it. A program naming chain3 passes through chain3, chain2,
    // chain1 and chain0, five scripts with itself; naming chain4 makes six, which the kernel
    // refuses with ELOOP.
    for (int i = 1; i <= 4; ++i)
        WriteProgram(In("chain" + std::to_string(i)), "#!" + In("chain" + std::to_string(i - 1)) + "\n");
}

void ProgramCheckTest::kernelDecides_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("error");  // of execve; 0 when it starts
    const std::string loader = WithNul(In("loader"));
    const std::string missing = WithNul("/nonexistent/ld-linux.so.2");
    // A 64-bit program in all but its class byte, so the row shows whether that byte alone changes
    // anything.
    std::string classByte = Elf({});
    classByte[EI_CLASS] = ELFCLASS32;
    struct Row {
        const char* name;
        std::string bytes;
        StartProblem::Kind problem;
        int error;
    };
    // A 64-bit program header takes 56 bytes, and the builder's plain program has one besides the
    // null ones: 1,169 + 1 is 1,170 headers or 65,520 bytes, within 64 KiB, while 1,171 make
    // 65,576. In the 257-byte line, 9 bytes of "#!/bin/sh" and 246 blanks put the CR at offset
    // 255. The row with "env" starts although the CR becomes part of its argument, because execve
    // itself succeeds.
    const Row rows[] = {
        {"x86-64 program", Elf({}), StartProblem::None, 0},
        {"IA-32 program, run by the kernel's emulation", Elf({.wide = false, .machine = EM_386}), StartProblem::None,
         0},
        {"class byte says 32-bit: the kernel does not look", classByte, StartProblem::None, 0},
        {"300 program headers", Elf({.nullSegments = 299}), StartProblem::None, 0},
        {"1,170 program headers: 64 KiB, the most the kernel reads", Elf({.nullSegments = 1169}), StartProblem::None,
         0},
        {"1,171 program headers", Elf({.nullSegments = 1170}), StartProblem::CutShort, ENOEXEC},
        {"zero program headers", Elf({.segmentCount = 0}), StartProblem::CutShort, ENOEXEC},
        {"cut short in its header", Elf({}).substr(0, 40), StartProblem::CutShort, ENOEXEC},
        {"its loader", Elf({.interpreters = {loader}}), StartProblem::None, 0},
        {"a second interpreter naming a missing loader", Elf({.interpreters = {loader, missing}}), StartProblem::None,
         0},
        {"a missing loader", Elf({.interpreters = {missing}}), StartProblem::LoaderMissing, ENOENT},
        {"a loader that is a folder", Elf({.interpreters = {WithNul(In("a-folder"))}}),
         StartProblem::LoaderNotExecutable, EACCES},
        {"a loader that is a short text file", Elf({.interpreters = {WithNul(In("text"))}}),
         StartProblem::LoaderNotExecutable, EIO},
        {"a loader that is a script", Elf({.interpreters = {WithNul(In("inner-script"))}}),
         StartProblem::LoaderNotExecutable, EIO},
        {"a loader for another processor", Elf({.interpreters = {WithNul(In("ia32"))}}),
         StartProblem::LoaderNotExecutable, ELIBBAD},
        {"interpreter entry not NUL-ended", Elf({.interpreters = {In("loader")}}), StartProblem::CutShort, ENOEXEC},
        {"interpreter entry longer than PATH_MAX", Elf({.interpreters = {loader + std::string(4096, '\0')}}),
         StartProblem::CutShort, ENOEXEC},
        {"interpreter entry past the end of the file", Elf({.interpreters = {loader}, .interpreterOffset = 1 << 20}),
         StartProblem::CutShort, EIO},
        {"relocatable file", Elf({.type = ET_REL}), StartProblem::NotAProgram, ENOEXEC},
        {"core file", Elf({.type = ET_CORE}), StartProblem::NotAProgram, ENOEXEC},
        {"for another processor", Elf({.machine = EM_AARCH64}), StartProblem::NotThisMachine, ENOEXEC},
        {"script", "#!/bin/sh\nexit 7\n", StartProblem::None, 0},
        {"script, blanks before the name", "#! \t/bin/sh\nexit 7\n", StartProblem::None, 0},
        {"257-byte line ending in CR LF: the buffer ends before the CR",
         "#!/bin/sh" + std::string(246, ' ') + "\r\nexit 7\n", StartProblem::None, 0},
        {"CR LF line ends", "#!/bin/sh\r\nexit 7\r\n", StartProblem::CarriageReturn, ENOENT},
        {"CR LF after an argument: the interpreter starts", "#!/usr/bin/env sh\r\nexit 7\r\n", StartProblem::None, 0},
        {"#!/", "#!/\n", StartProblem::InterpreterNotExecutable, EACCES},
        {"#!/usr/bin/", "#!/usr/bin/\n", StartProblem::InterpreterNotExecutable, EACCES},
        {"interpreter a folder", "#!" + In("a-folder") + "\n", StartProblem::InterpreterNotExecutable, EACCES},
        {"#! and 300 slashes: the name cut by the buffer", "#!" + std::string(300, '/'), StartProblem::InterpreterCut,
         ENOEXEC},
        {"#! and nothing", "#!\n", StartProblem::NoInterpreter, ENOEXEC},
        {"a missing interpreter", "#!/nonexistent/interpreter\n", StartProblem::InterpreterMissing, ENOENT},
        {"interpreter a text file", "#!" + In("text") + "\n", StartProblem::InterpreterNotExecutable, ENOEXEC},
        {"interpreter a script", "#!" + In("inner-script") + "\n", StartProblem::None, 0},
        {"interpreter an IA-32 program", "#!" + In("ia32") + "\n", StartProblem::None, 0},
        {"five scripts deep, the most the kernel follows", "#!" + In("chain3") + "\n", StartProblem::None, 0},
        {"six scripts deep", "#!" + In("chain4") + "\n", StartProblem::InterpreterNotExecutable, ELOOP},
    };
    // The rows above hold only the path of this file; it has to exist by the time kernelDecides
    // runs them.
    WriteProgram(In("ia32"), Elf({.wide = false, .machine = EM_386}));
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.bytes << int(row.problem) << row.error;
}

void ProgramCheckTest::kernelDecides()
{
    QFETCH(std::string, bytes);
    QFETCH(int, problem);
    QFETCH(int, error);
    // Every row reuses this path. That works because Exec returns only after the child is gone: a
    // program still running can refuse to be opened for writing.
    const std::string program = In("program");
    WriteProgram(program, bytes);
    const FileLook look = ExamineFile(program);
    const int kernel = Exec(program);
    // Skips only rows that expect a start and have "IA-32" in their name, so renaming those rows
    // changes what is skipped. The row that uses the same file as a loader expects ELIBBAD and is
    // not skipped.
    if (kernel == ENOEXEC && error == 0 && QByteArray(QTest::currentDataTag()).contains("IA-32"))
        QSKIP("this kernel runs no IA-32 programs (its emulation is off)");
    // The kernel's answer is tested first: a failure here means the table is wrong about this
    // kernel, not that the check is.
    QVERIFY2(kernel == error, qPrintable(QStringLiteral("the kernel was expected to say %1 (%2), it said %3 (%4)")
                                             .arg(error)
                                             .arg(strerror(error), QString::number(kernel), strerror(kernel))));
    // A broken program is still a program; what is wrong with it belongs in the problem, not in
    // the kind.
    QVERIFY2(look.kind != FileKind::Document, "a program");
    QVERIFY2(look.problem.kind == problem, qPrintable(QStringLiteral("expected %1, the check said %2 (%3)")
                                                          .arg(KindName(problem), KindName(look.problem.kind),
                                                               QString::fromStdString(look.problem.detail))));
}

// The kernel looks for a relative interpreter from the folder the program
// starts in, not from ours.
void ProgramCheckTest::relativeInterpreterIsLookedForWhereTheProgramStarts()
{
    mkdir(In("with-interpreter").c_str(), 0755);
    // The name relative-sh leads to a shell only from inside this folder.
    QVERIFY(symlink("/bin/sh", In("with-interpreter/relative-sh").c_str()) == 0);
    const std::string program = In("relative");
    WriteProgram(program, "#!relative-sh\nexit 7\n");
    const struct {
        std::string directory;
        StartProblem::Kind problem;
        int error;
    } cases[] = {{In("with-interpreter"), StartProblem::None, 0},
                 {In("a-folder"), StartProblem::InterpreterMissing, ENOENT}};
    for (const auto& c : cases) {
        // One file, two answers: Exec changes folder in the child, while ExamineFile is told the
        // folder as an argument.
        QCOMPARE(Exec(program, c.directory), c.error);
        // Compared as names, so that a failure prints words instead of numbers.
        QCOMPARE(KindName(ExamineFile(program, c.directory).problem.kind), KindName(c.problem));
    }
}

// The entries of binfmt_misc, written here as the kernel shows them under
// /proc/sys/fs/binfmt_misc (registering real ones would change the whole
// machine): by magic and mask at an offset, or by extension; disabled ones
// and a disabled binfmt_misc take nothing.
void ProgramCheckTest::binfmtMiscEntriesAsTheKernelMatchesThem()
{
    const std::string registry = In("binfmt_misc");
    mkdir(registry.c_str(), 0755);
    std::ofstream(registry + "/status") << "enabled\n";
    // Creates an empty file. It stands in the folder beside the entries but has none of their
    // lines, so it must match nothing.
    std::ofstream(registry + "/register");
    // Debian's entry for AArch64 programs: the ELF identification and e_machine 0xb7.
    std::ofstream(registry + "/qemu-aarch64")
        << "enabled\ninterpreter /usr/libexec/qemu-binfmt/aarch64-binfmt-P\nflags: POCF\noffset 0\n"
           "magic 7f454c460201010000000000000000000200b700\n"
           "mask ffffffffffffff00fffffffffffffffffeffffff\n";
    std::ofstream(registry + "/wine") << "enabled\ninterpreter /usr/bin/wine\nflags: \nextension .exe\n";
    // Byte 2 of "#!/bin/sh" is '/', 0x2f, so this entry would take the script among the cases
    // below if it were enabled.
    std::ofstream(registry + "/off") << "disabled\ninterpreter /bin/true\nflags: \noffset 2\nmagic 2f\n";
    // Differs from the plain program in its machine alone, which is what tells the first two cases
    // apart.
    const std::string aarch64 = Elf({.machine = EM_AARCH64});
    // After the last dot of "/opt/a.exe/setup" comes "exe/setup", which is not "exe". The literal
    // of the short file is in two pieces because E is a hex digit and would be read into the \x7f
    // escape.
    const struct {
        const char* name;
        std::string head, path;
        bool taken;
    } cases[] = {
        {"AArch64 program", aarch64, "/opt/tool", true},
        {"x86-64 program", Elf({}), "/opt/tool", false},
        {"by extension", "MZ", "/opt/setup.exe", true},
        {"the last dot of the path, as the kernel takes it", "MZ", "/opt/a.exe/setup", false},
        {"a disabled entry", "#!/bin/sh\n", "/opt/run", false},
        {"a short file, NUL-padded",
         "\x7f"
         "ELF",
         "/opt/short", false},
    };
    for (const auto& c : cases)
        QVERIFY2(TakenByBinfmtMisc(c.head, c.path, registry) == c.taken, c.name);
    // The AArch64 entry still says enabled and took this same program above, so only the overall
    // status can change the answer.
    std::ofstream(registry + "/status") << "disabled\n";
    QVERIFY(!TakenByBinfmtMisc(aarch64, "/opt/tool", registry));
}

// 255 dynamic-section headers over one list of 4,094 entries, each naming
// the same 4,095-byte string: read to the end, that is 4 GB of names. The
// check reads within its budget and leaves the libraries untold; the kernel,
// which reads no dynamic section, runs it.
void ProgramCheckTest::amplifiedLibraryListIsBounded()
{
    const std::string program = In("amplified");
    const std::string bytes = Elf({.dynamicSegments = 255, .needed = 4094, .nameLength = 4095});
    // 4,094 entries of 16 bytes are 65,504, 255 headers of 56 bytes are 14,280, and the string
    // adds 4,095: about 82 KiB, small on disk however much it unfolds to.
    QVERIFY2(bytes.size() < 90 * 1024, qPrintable(QString::number(bytes.size())));
    WriteProgram(program, bytes);
    QCOMPARE(Exec(program), 0);
    const FileHead file(program);
    const auto image = ReadElfImage(file, kNativeWide);
    // The headers were read in full, so it is the reading of names below that gives up, not this
    // step.
    QVERIFY(image && image->segmentsRead);
    QVERIFY2(!NeededLibraries(file, *image), "the budget stops the reading");
    // The time is only reported; no limit is asserted, so a slow machine does not fail the test.
    QElapsedTimer clock;
    clock.start();
    const FileLook look = ExamineFile(program);
    qInfo("classified in %lld ms", clock.elapsed());
    // Libraries left untold are not a problem in themselves: the program gets a kind and no
    // complaint.
    QCOMPARE(int(look.kind), int(FileKind::WindowProgram));
    QCOMPARE(KindName(look.problem.kind), "None");
}

// An ELF program cut anywhere: the libraries told are the whole list or
// none, never other ones.
void ProgramCheckTest::cutShortAnywhereNeverGivesOtherLibraries()
{
    // The test's own executable serves as a real, dynamically linked program.
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    // At most 4 MiB, which bounds what is written again for each cut.
    const QByteArray bytes = self.read(4 << 20);
    WriteProgram(In("whole"), bytes.toStdString());
    const FileHead whole(In("whole"));
    const auto wholeImage = ReadElfImage(whole, kNativeWide);
    QVERIFY(wholeImage);
    const auto libraries = NeededLibraries(whole, *wholeImage);
    // Makes sure the list to compare with is a real one; against an empty list the comparisons
    // below would prove little.
    QVERIFY(libraries && std::find(libraries->begin(), libraries->end(), "libc.so.6") != libraries->end());
    // The cuts fall inside the magic (3), right after the 64-bit ELF header (64), among the
    // program headers (300 leaves room for four whole ones), further on, and one byte before the
    // end. The casts give the list a single element type.
    for (qsizetype cut :
         {qsizetype(3), qsizetype(64), qsizetype(300), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        WriteProgram(In("cut"), bytes.left(cut).toStdString());
        const FileHead file(In("cut"));
        const auto image = ReadElfImage(file, kNativeWide);
        // No readable image counts as no list, just like a list that could not be read whole.
        const auto partial = image ? NeededLibraries(file, *image) : std::nullopt;
        QVERIFY2(!partial || *partial == *libraries, qPrintable(QString::number(cut)));
        // So little of the file cannot hold the list, so here nothing may be told. Longer cuts may
        // still give the whole list.
        if (cut < 1024)
            QVERIFY2(!partial, qPrintable(QString::number(cut)));
    }
}

// Needs no display: it makes a QCoreApplication, which applicationFilePath above relies on.
QTEST_GUILESS_MAIN(ProgramCheckTest)
#include "tst_programcheck.moc"
