#include "platform/shell/terminal/Terminal.h"

#include "platform/shell/messages/Messages.h"
#include "platform/shell/process/ProgramOnPath.h"

#include "platform/shell/terminal/BitmapFonts.h"
#include "platform/shell/terminal/DesktopTerminal.h"
#include "platform/shell/terminal/TerminalMessages.h"
#include "platform/shell/terminal/TerminalWords.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How a terminal takes a title and a command.
struct Terminal {
    const char* name;
    const char* title;  // "--title=" is attached to its value, "-T" comes before it; null: it has none
    const char* run;  // what comes before the command; null: the command comes as it is
    bool oneWord;  // whether its command option takes one string, which it splits itself
    bool bitmapFont = false;  // whether it draws with X's bitmap fonts unless told otherwise
    bool speaks = false;  // whether a screen reader can read it (it is built on VTE)
};

// The xterm family draws Russian as blanks where the X server has no ISO
// 10646 bitmap fonts (a minimal install); a scalable face it finds through
// fontconfig, which always has one, draws it. Given only there: it costs
// xterm fontconfig's start (BitmapFonts.h).
constexpr const char* kScalableFont[] = {"-fa", "Monospace", "-fs", "11"};

constexpr Terminal kTerminals[] = {
    {"xterm", "-T", "-e", false, true},
    {"uxterm", "-T", "-e", false, true},
    {"lxterm", "-T", "-e", false, true},
    {"koi8rxterm", "-T", "-e", false, true},
    {"gnome-terminal", "--title=", "--", false, false, true},
    {"konsole", nullptr, "-e", false},
    {"xfce4-terminal", "--title=", "-x", false, false, true},
    {"mate-terminal", "--title=", "-x", false, false, true},
    {"qterminal", nullptr, "-e", true},
    {"lxterminal", "--title=", "--command=", true, false, true},
    {"terminator", "--title=", "-x", false, false, true},
    {"tilix", "--title=", "--command=", true, false, true},
    {"kitty", "--title=", nullptr, false},
    {"alacritty", "--title=", "-e", false},
    {"urxvt", "-T", "-e", false},
    {"rxvt-unicode", "-T", "-e", false},
    {"st", "-t", "-e", false},
    {"stterm", "-t", "-e", false},
    {"sakura", nullptr, "-e", true, false, true},
    {"terminology", "--title=", "-e", true},
    {"xdg-terminal-exec", nullptr, nullptr, false},
};

// One not in the table is taken to be as Debian's policy has
// x-terminal-emulator: it runs what follows -e.
constexpr Terminal kPolicy = {"x-terminal-emulator", nullptr, "-e", false};

// Looked for when there is no x-terminal-emulator, the desktops' own first.
constexpr const char* kFallbacks[] = {"gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal",
                                      "qterminal",      "tilix",   "terminator",     "xterm"};

// Those a screen reader can read, looked for when one runs.
constexpr const char* kSpeaking[] = {"gnome-terminal", "mate-terminal", "xfce4-terminal", "lxterminal", "tilix"};

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

const Terminal* Known(const std::string& name)
{
    for (const Terminal& t : kTerminals)
        if (name == t.name)
            return &t;
    return nullptr;
}

struct Found {
    std::string file;
    const Terminal* terminal;
    std::vector<std::string> words = {};  // the desktop's user's, after the terminal's file
};

// What x-terminal-emulator really is: the alternative's link followed to
// the terminal, or past Debian's wrapper of it (gnome-terminal.wrapper and
// the like, which re-split what they are given) to the terminal itself.
Found Resolve(const std::string& file)
{
    const std::string real = RealPath(file);
    const std::string folder = real.substr(0, real.rfind('/'));
    std::string name = FileNameIn(real);
    if (name.ends_with(".wrapper")) {
        name.resize(name.size() - 8);
        if (const Terminal* t = Known(name); t && IsProgram(folder + "/" + name))
            return {folder + "/" + name, t};
    }
    const Terminal* t = Known(name);
    return {real, t ? t : &kPolicy};
}

std::optional<Found> Speaking()
{
    for (const char* name : kSpeaking)
        if (const auto file = ProgramOnPath(name))
            return Found{*file, Known(name)};
    return std::nullopt;
}

// A terminal the desktop chose: found on PATH (or where its absolute path
// says) and one whose way with a command we know, by its own name or by
// the terminal its link leads to; x-terminal-emulator is taken as
// ever. Anything else is passed over, never guessed at.
std::optional<Found> Chosen(const ChosenTerminal& chosen)
{
    const std::string& program = chosen.program;
    const auto file = program.starts_with('/') ? (IsProgram(program) ? std::optional(program) : std::nullopt)
                      : program.find('/') == std::string::npos ? ProgramOnPath(program)
                                                               : std::nullopt;
    if (!file)
        return std::nullopt;
    const std::string name = FileNameIn(*file);
    Found found = name == "x-terminal-emulator" ? Resolve(*file) : Found{*file, Known(name)};
    if (!found.terminal) {
        found = Resolve(*file);
        if (found.terminal == &kPolicy)
            return std::nullopt;
    }
    found.words = chosen.words;
    return found;
}

std::optional<Found> FindTerminal(bool speaking)
{
    if (speaking)
        if (const auto found = FindTerminal(false); !found || !found->terminal->speaks)
            if (const auto other = Speaking())
                return other;
    for (const ChosenTerminal& chosen : DesktopTerminals())
        if (auto found = Chosen(chosen))
            return found;
    if (const auto file = ProgramOnPath("xdg-terminal-exec"))
        return Found{*file, Known("xdg-terminal-exec")};
    if (const auto file = ProgramOnPath("x-terminal-emulator"))
        return Resolve(*file);
    for (const char* name : kFallbacks)
        if (const auto file = ProgramOnPath(name))
            return Found{*file, Known(name)};
    return std::nullopt;
}

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

std::vector<std::string> TerminalNames()
{
    std::vector<std::string> names{"xdg-terminal-exec", "x-terminal-emulator"};
    names.insert(names.end(), std::begin(kFallbacks), std::end(kFallbacks));
    return names;
}

std::string HelperPath(const std::string& name)
{
    const std::string self = RealPath("/proc/self/exe");
    const std::string beside = Folder(self) + "/" + name;
    return IsProgram(beside) ? beside : Folder(Folder(self)) + "/libexec/clipsdocs/" + name;
}

std::string RunnerPath() { return HelperPath("clipsdocs-run"); }

std::optional<TerminalCommandLine> TerminalCommand(const std::vector<std::string>& argv, const std::string& folder,
                                                   const std::string& report, const std::string& title, bool speaking)
{
    const auto found = FindTerminal(speaking);
    if (!found)
        return std::nullopt;
    const Terminal& t = *found->terminal;
    if (speaking && !t.speaks)
        return TerminalCommandLine{
            found->file, {}, UnreadableTerminalMessage(argv[0], found->file, kReadableTerminalPackage)};
    std::vector<std::string> words{RunnerPath(), TerminalWord(report), TerminalWord(folder)};
    for (const std::string& a : argv)
        words.push_back(TerminalWord(a));

    std::vector<std::string> command{found->file};
    command.insert(command.end(), found->words.begin(), found->words.end());
    if (t.bitmapFont && !ServerHasUnicodeBitmapFont())
        command.insert(command.end(), std::begin(kScalableFont), std::end(kScalableFont));
    const std::string name = title.empty() ? FileNameIn(argv[0]) : title;
    if (t.title && std::string(t.title).ends_with('='))
        command.push_back(t.title + TerminalTitle(name));
    else if (t.title)
        command.insert(command.end(), {t.title, TerminalTitle(name)});
    if (t.oneWord) {
        std::string line;
        for (const std::string& w : words)
            line += (line.empty() ? "" : " ") + w;
        words = {line};
    }
    if (t.run && std::string(t.run).ends_with('=')) {
        words[0] = t.run + words[0];
    } else if (t.run) {
        command.push_back(t.run);
    }
    command.insert(command.end(), words.begin(), words.end());
    return TerminalCommandLine{found->file, command};
}
