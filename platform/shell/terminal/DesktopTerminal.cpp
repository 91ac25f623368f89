#include "platform/shell/terminal/DesktopTerminal.h"

#include "platform/shell/desktop/DesktopSettings.h"
#include "platform/shell/process/ProgramOnPath.h"
#include "platform/shell/terminal/Terminal.h"

#include <cstdlib>
#include <fstream>
#include <glib.h>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace {

// The terminals GIO tries for a Terminal=true entry, in its order (GLib
// 2.74, as GNOME on Debian 12 starts them; later GLib puts
// xdg-terminal-exec first).
constexpr const char* kGioOrder[] = {
    "xdg-terminal-exec", "gnome-terminal", "mate-terminal", "xfce4-terminal", "kgx",    "tilix",
    "konsole",           "nxterm",         "color-xterm",   "rxvt",           "dtterm", "xterm"};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An XDG base folder list: the user's folder (`home`, or `fallback` under
// HOME), then the system's (`dirs`, or `system`). Relative entries are
// passed over, as the base directory rules say.
std::vector<std::string> Folders(const char* home, const char* fallback, const char* dirs, const char* system)
{
    std::vector<std::string> folders;
    const std::string user = Environment(home);
    if (user.starts_with('/'))
        folders.push_back(user);
    else if (Environment("HOME").starts_with('/'))
        folders.push_back(Environment("HOME") + fallback);
    std::string list = Environment(dirs);
    std::istringstream items(list.empty() ? system : list);
    for (std::string folder; std::getline(items, folder, ':');)
        if (folder.starts_with('/'))
            folders.push_back(folder);
    return folders;
}

std::vector<std::string> ConfigFolders()
{
    return Folders("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> DataFolders()
{
    return Folders("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::string Trimmed(const std::string& text)
{
    const size_t from = text.find_first_not_of(" \t\r");
    const size_t to = text.find_last_not_of(" \t\r");
    return from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
}

// The value of `key` in `group` of an INI-style file (desktop entries,
// KConfig, QSettings and Xfce's rc files alike), or nullopt. The empty
// group is the lines before any group. A key's KConfig flags ("[$e]") are
// passed over, and so are surrounding quotes (QSettings writes them).
std::optional<std::string> IniValue(const std::string& file, const std::string& group, const std::string& key)
{
    std::ifstream in(file);
    std::string current;
    for (std::string line; std::getline(in, line);) {
        line = Trimmed(line);
        if (line.starts_with('[') && line.ends_with(']')) {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (current != group || equals == std::string::npos || line.starts_with('#'))
            continue;
        std::string name = Trimmed(line.substr(0, equals));
        if (name.ends_with("]") && name.find("[$") != std::string::npos)
            name.resize(name.find("[$"));
        if (name != key)
            continue;
        std::string value = Trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"'))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

// The first of `folders` whose `relative` file holds `key`, as the desktops
// read a setting: the user's file over the system's.
std::optional<std::string> FirstValue(const std::vector<std::string>& folders, const std::string& relative,
                                      const std::string& group, const std::string& key)
{
    for (const std::string& folder : folders)
        if (const auto value = IniValue(folder + "/" + relative, group, key))
            return value;
    return std::nullopt;
}

// A command line split as a shell would (the way KDE, MATE and LXQt split
// theirs), desktop-entry field codes ("%u") dropped; nullopt when it does
// not split or is empty.
std::optional<ChosenTerminal> Split(const std::string& line)
{
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(line.c_str(), nullptr, &argv, nullptr))
        return std::nullopt;
    ChosenTerminal chosen;
    for (gchar** word = argv; *word; ++word) {
        const std::string w = *word;
        if (chosen.program.empty())
            chosen.program = w;
        else if (!(w.size() == 2 && w[0] == '%'))
            chosen.words.push_back(w);
    }
    g_strfreev(argv);
    if (chosen.program.empty())
        return std::nullopt;
    return chosen;
}

bool OnPath(const std::string& name) { return ProgramOnPath(name).has_value(); }

// KDE: kdeglobals' TerminalApplication, konsole when it is not set; the
// user's words after the terminal go with it, before KDE's "-e".
std::optional<ChosenTerminal> Kde()
{
    std::string value = FirstValue(ConfigFolders(), "kdeglobals", "General", "TerminalApplication").value_or("");
    if (Trimmed(value).empty())
        value = "konsole";
    if (value.starts_with("$HOME/") || value.starts_with("~/"))
        value = Environment("HOME") + value.substr(value.find('/'));
    return Split(value);
}

// Xfce: helpers.rc names a helper, whose description lists the programs
// it may be; the first on PATH is the one exo starts ("debian-x-terminal-
// emulator" is x-terminal-emulator).
std::optional<ChosenTerminal> Xfce()
{
    const auto helper = FirstValue(ConfigFolders(), "xfce4/helpers.rc", "", "TerminalEmulator");
    if (!helper || helper->empty() || helper->find('/') != std::string::npos)
        return std::nullopt;
    const auto binaries =
        FirstValue(DataFolders(), "xfce4/helpers/" + *helper + ".desktop", "Desktop Entry", "X-XFCE-Binaries");
    std::istringstream names(binaries.value_or(""));
    for (std::string name; std::getline(names, name, ';');)
        if (!name.empty() && OnPath(name))
            return ChosenTerminal{name, {}};
    return std::nullopt;
}

// LXQt: qtxdg.conf, named after the session's first desktop, holds the
// desktop entry of the terminal; its Exec line is what runs, if it is a
// terminal and its TryExec is there.
std::optional<ChosenTerminal> Lxqt()
{
    std::string first = Environment("XDG_CURRENT_DESKTOP");
    first = first.substr(0, first.find(':'));
    for (char& c : first)
        c = char(g_ascii_tolower(c));
    const std::string own = (first.empty() ? "" : first + "-") + "qtxdg.conf";
    auto entry = FirstValue(ConfigFolders(), own, "General", "TerminalEmulator");
    if (!entry)
        entry = FirstValue(ConfigFolders(), "lxqt-qtxdg.conf", "General", "TerminalEmulator");
    if (!entry || entry->find('/') != std::string::npos || !entry->ends_with(".desktop"))
        return std::nullopt;
    for (const std::string& folder : DataFolders()) {
        const std::string file = folder + "/applications/" + *entry;
        const auto exec = IniValue(file, "Desktop Entry", "Exec");
        if (!exec)
            continue;
        const std::string categories = ";" + IniValue(file, "Desktop Entry", "Categories").value_or("") + ";";
        const auto tryExec = IniValue(file, "Desktop Entry", "TryExec");
        if (categories.find(";TerminalEmulator;") == std::string::npos || (tryExec && !OnPath(*tryExec)))
            return std::nullopt;
        return Split(*exec);
    }
    return std::nullopt;
}

std::optional<ChosenTerminal> FromSettings(const char* schema)
{
    const auto exec = DesktopSetting(schema, "exec");
    return exec ? Split(*exec) : std::nullopt;
}

bool Names(const std::string& name, const char* const* names)
{
    for (; *names; ++names)
        if (strcasecmp(name.c_str(), *names) == 0)
            return true;
    return false;
}

Desktop Named(const std::string& name)
{
    static constexpr const char* kKde[] = {"KDE", "plasma", "plasmawayland", nullptr};
    static constexpr const char* kXfce[] = {"XFCE", "xfce", nullptr};
    static constexpr const char* kLxqt[] = {"LXQt", nullptr};
    static constexpr const char* kMate[] = {"MATE", nullptr};
    static constexpr const char* kCinnamon[] = {"X-Cinnamon", "Cinnamon", "cinnamon2d", nullptr};
    static constexpr const char* kGnome[] = {"GNOME", "gnome-xorg", "gnome-wayland", "gnome-classic", nullptr};
    if (Names(name, kKde))
        return Desktop::Kde;
    if (Names(name, kXfce))
        return Desktop::Xfce;
    if (Names(name, kLxqt))
        return Desktop::Lxqt;
    if (Names(name, kMate))
        return Desktop::Mate;
    if (Names(name, kCinnamon))
        return Desktop::Cinnamon;
    if (Names(name, kGnome))
        return Desktop::Gnome;
    return Desktop::Other;
}

}  // namespace

Desktop CurrentDesktop()
{
    std::istringstream names(Environment("XDG_CURRENT_DESKTOP"));
    for (std::string name; std::getline(names, name, ':');)
        if (const Desktop d = Named(name); d != Desktop::Other)
            return d;
    return Environment("XDG_CURRENT_DESKTOP").empty() ? Named(Environment("DESKTOP_SESSION")) : Desktop::Other;
}

std::vector<ChosenTerminal> DesktopTerminals()
{
    std::optional<ChosenTerminal> chosen;
    switch (CurrentDesktop()) {
    case Desktop::Other:
        return {};
    case Desktop::Gnome: {
        std::vector<ChosenTerminal> order;
        for (const char* name : kGioOrder)
            order.push_back({name, {}});
        return order;
    }
    case Desktop::Kde:
        chosen = Kde();
        break;
    case Desktop::Xfce:
        chosen = Xfce();
        break;
    case Desktop::Lxqt:
        chosen = Lxqt();
        break;
    case Desktop::Mate:
        chosen = FromSettings("org.mate.applications-terminal");
        break;
    case Desktop::Cinnamon:
        chosen = FromSettings("org.cinnamon.desktop.default-applications.terminal");
        break;
    }
    if (chosen)
        return {*chosen};
    return {};
}
