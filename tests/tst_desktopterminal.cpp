// The terminal we start under each desktop, from that desktop's own
// settings files (and GSettings, through its keyfile backend) written into a
// folder of the test's own, with the real terminals on PATH, the real
// Xfce helpers, desktop entries and GSettings schemas: the command each
// would get, asked of a process of its own for each desktop.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The terminals on PATH unless a row says otherwise: links to the real
// ones, and x-terminal-emulator to xterm, as Debian's alternative has it.
const QStringList kTerminals = {"gnome-terminal", "xfce4-terminal", "tilix", "konsole",   "qterminal",
                                "mate-terminal",  "urxvt",          "xterm", "lxterminal"};
// There is no BIN/ here because rows that fall through to x-terminal-emulator expect the target of
// that link, /usr/bin/xterm, as the program and not the link's own path in the PATH folder.
const QString kXterm = "/usr/bin/xterm -fa Monospace -fs 11 -T true -e";

// An aggregate filled by position, so the order of the fields is the order of the values in each
// row. The defaults let a row stop early, but a row that sets a late field must fill the ones
// before it, with {} where there is nothing to say.
struct Case {
    const char* row;
    QString desktop;  // XDG_CURRENT_DESKTOP; "-" leaves it unset
    QMap<QString, QString> files;  // under the test's folder: config/ (the user's), system/, data/, bin/
    // Leaving a name out here only skips its own link. The x-terminal-emulator link is made for
    // every row.
    QStringList absent = {};  // of kTerminals
    // Split at single spaces, so no word may hold one. A row that begins with "refused" is checked
    // another way: its second word is the terminal that was turned down.
    QString expected = {};  // the command's first words, "BIN/" for our PATH folder
    // Inserted after the common variables, so an entry replaces one of the same name. The value
    // NODATA stands for the nodata folder under the test's root, whose path is not known when the
    // table is built.
    QMap<QString, QString> environment = {};
    // Passes the word "speaking" as the chooser's one argument; otherwise it gets none.
    bool speaking = false;
};

// Where GSettings' keyfile backend looks under XDG_CONFIG_HOME, which the test points at config/.
QString Keyfile() { return "config/glib-2.0/settings/keyfile"; }

// Built at the first call and kept until the process ends, so an index recorded by the data
// function names the same row in the test, and a reference into the list stays good.
const QList<Case>& Cases()
{
    // Rows for an unknown terminal also write an executable of that name into bin/. With foot
    // present, reaching xterm shows that foot was passed over for being unknown; with kitty, which
    // has no file there, it shows the fallback for one not installed.
    static const QList<Case> cases = {
        {"KDE: the user's terminal, with the user's words",
         "KDE",
         {{"config/kdeglobals", "[General]\nTerminalApplication=xfce4-terminal --hide-menubar\n"},
          {"system/kdeglobals", "[General]\nTerminalApplication=tilix\n"}},
         {},
         "BIN/xfce4-terminal --hide-menubar --title=true -x"},
        {"KDE: the system's file when the user's has none",
         "KDE",
         {{"config/kdeglobals", "[General]\nColorScheme=Breeze\n"},
          {"system/kdeglobals", "[General]\nTerminalApplication[$e]=tilix\n"}},
         {},
         "BIN/tilix --title=true"},
        {"KDE: konsole when none is set", "KDE", {}, {}, "BIN/konsole -e"},
        {"KDE: an absolute path",
         "KDE",
         {{"config/kdeglobals", "[General]\nTerminalApplication=/usr/bin/qterminal\n"}},
         {},
         "/usr/bin/qterminal -e"},
        {"KDE: a terminal we do not know is passed over",
         "KDE",
         {{"config/kdeglobals", "[General]\nTerminalApplication=foot\n"}, {"bin/foot", "#!/bin/sh\n"}},
         {},
         kXterm},
        {"KDE: a name that only begins like one we know",
         "KDE",
         {{"config/kdeglobals", "[General]\nTerminalApplication=konsole2\n"}, {"bin/konsole2", "#!/bin/sh\n"}},
         {},
         kXterm},
        {"KDE: a chosen terminal that is not installed",
         "KDE",
         {{"config/kdeglobals", "[General]\nTerminalApplication=kitty\n"}},
         {},
         kXterm},
        {"KDE: konsole unset and missing", "KDE", {}, {"konsole"}, kXterm},
        {"DESKTOP_SESSION alone names KDE",
         "-",
         {{"config/kdeglobals", "[General]\nTerminalApplication=tilix\n"}},
         {},
         "BIN/tilix --title=true",
         {{"DESKTOP_SESSION", "plasma"}}},
        {"Xfce: the user's helper over the system's",
         "XFCE",
         {{"config/xfce4/helpers.rc", "TerminalEmulator=urxvt\n"},
          {"system/xfce4/helpers.rc", "TerminalEmulator=xfce4-terminal\n"}},
         {},
         "BIN/urxvt -T true -e"},
        {"Xfce: the system's helper",
         "XFCE",
         {{"system/xfce4/helpers.rc", "TerminalEmulator=xfce4-terminal\n"}},
         {},
         "BIN/xfce4-terminal --title=true -x"},
        {"Xfce: Debian's helper is x-terminal-emulator",
         "XFCE",
         {{"system/xfce4/helpers.rc", "WebBrowser=firefox\nTerminalEmulator=debian-x-terminal-emulator\n"}},
         {},
         kXterm},
        {"Xfce: a helper that is not installed",
         "XFCE",
         {{"config/xfce4/helpers.rc", "TerminalEmulator=kitty\n"}},
         {},
         kXterm},
        {"LXQt: qtxdg's terminal entry",
         "LXQt",
         {{"config/lxqt-qtxdg.conf", "[General]\nTerminalEmulator=qterminal.desktop\n"}},
         {},
         "BIN/qterminal -e"},
        {"LXQt: an entry that is no terminal",
         "LXQt",
         {{"config/lxqt-qtxdg.conf", "[General]\nTerminalEmulator=notes.desktop\n"},
          {"data/applications/notes.desktop",
           "[Desktop Entry]\nType=Application\nName=Notes\nExec=konsole\nCategories=Utility;\n"}},
         {},
         kXterm},
        {"MATE: GSettings' exec",
         "MATE",
         {{Keyfile(), "[org/mate/desktop/applications/terminal]\nexec='tilix'\nexec-arg='-e'\n"}},
         {},
         "BIN/tilix --title=true"},
        {"MATE: the schema's default", "MATE", {}, {}, "BIN/mate-terminal --title=true -x"},
        {"MATE: no schema installed", "MATE", {{"nodata/.keep", ""}}, {}, kXterm, {{"XDG_DATA_DIRS", "NODATA"}}},
        {"Cinnamon: GSettings' exec",
         "X-Cinnamon",
         {{Keyfile(), "[org/cinnamon/desktop/applications/terminal]\nexec='konsole'\n"}},
         {},
         "BIN/konsole -e"},
        {"Cinnamon: the schema's default", "X-Cinnamon", {}, {}, "BIN/gnome-terminal --title=true --"},
        {"GNOME: GIO's first", "GNOME", {}, {}, "BIN/gnome-terminal --title=true --"},
        {"GNOME: GIO's order past a missing one", "GNOME", {}, {"gnome-terminal"}, "BIN/mate-terminal --title=true -x"},
        {"GNOME, named second", "ubuntu:GNOME", {}, {}, "BIN/gnome-terminal --title=true --"},
        {"GNOME: xdg-terminal-exec first",
         "GNOME",
         {{"bin/xdg-terminal-exec", "#!/bin/sh\n"}},
         {},
         "BIN/xdg-terminal-exec"},
        {"no desktop: x-terminal-emulator", "-", {}, {}, kXterm},
        {"no desktop: xdg-terminal-exec first",
         "-",
         {{"bin/xdg-terminal-exec", "#!/bin/sh\n"}},
         {},
         "BIN/xdg-terminal-exec"},
        {"a desktop we do not know",
         "Hyprland",
         {{"config/kdeglobals", "[General]\nTerminalApplication=tilix\n"}},
         {},
         kXterm},
        {"a screen reader: KDE's konsole gives way to one it reads",
         "KDE",
         {},
         {},
         "BIN/gnome-terminal --title=true --",
         {},
         true},
        {"a screen reader: Xfce's readable choice is kept",
         "XFCE",
         {{"config/xfce4/helpers.rc", "TerminalEmulator=xfce4-terminal\n"}},
         {},
         "BIN/xfce4-terminal --title=true -x",
         {},
         true},
        {"a screen reader and only terminals it cannot read",
         "KDE",
         {},
         {"gnome-terminal", "xfce4-terminal", "tilix", "mate-terminal", "lxterminal"},
         "refused BIN/konsole",
         {},
         true},
    };
    return cases;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and pairs them by name: the slot ending
// in _data fills the table, then the other runs once for each row.
class DesktopTerminalTest : public QObject {
    Q_OBJECT

private slots:
    void chosenTerminal_data();
    void chosenTerminal();
};

void DesktopTerminalTest::chosenTerminal_data()
{
    // The column holds just an index, so Case need not be registered as a metatype.
    QTest::addColumn<int>("index");
    for (int i = 0; i < Cases().size(); ++i)
        QTest::newRow(Cases()[i].row) << i;
}

void DesktopTerminalTest::chosenTerminal()
{
    QFETCH(int, index);
    const Case& c = Cases()[index];
    // New for each row and removed when the function returns, also when a failed check returns
    // early, so no row sees another's files.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString bin = root.filePath("bin");
    QDir().mkpath(bin);
    QDir().mkpath(root.filePath("home"));
    for (const QString& t : kTerminals)
        if (!c.absent.contains(t))
            QVERIFY2(QFile::link("/usr/bin/" + t, bin + "/" + t), qPrintable("/usr/bin/" + t + " is not installed"));
    // Made whatever the row leaves out, so the last fallback can be found even when konsole or
    // gnome-terminal is absent.
    QVERIFY(QFile::link("/usr/bin/xterm", bin + "/x-terminal-emulator"));
    for (auto f = c.files.begin(); f != c.files.end(); ++f) {
        const QString path = root.filePath(f.key());
        // Opening a file for writing does not create its folders. This is also how the row with
        // nodata/.keep gets a data folder with no schemas in it.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.value().toUtf8());
        file.close();
        if (f.key().startsWith("bin/"))
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    // Starts empty rather than as a copy of our own environment, so the desktop, session and
    // settings of whoever runs the test cannot sway the choice.
    QProcessEnvironment env;
    // The test's folder is the whole PATH, so a terminal installed on the machine but left out by
    // the row stays unfound by name.
    env.insert("PATH", bin);
    env.insert("HOME", root.filePath("home"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", root.filePath("system"));
    env.insert("XDG_DATA_HOME", root.filePath("data"));
    // The real schemas and desktop entries come from here; the row without schemas replaces it
    // below.
    env.insert("XDG_DATA_DIRS", "/usr/share");
    env.insert("GSETTINGS_BACKEND", "keyfile");
    if (c.desktop != "-")
        env.insert("XDG_CURRENT_DESKTOP", c.desktop);
    for (auto e = c.environment.begin(); e != c.environment.end(); ++e)
        env.insert(e.key(), e.value() == "NODATA" ? root.filePath("nodata") : e.value());
    QProcess choice;
    choice.setProcessEnvironment(env);
    choice.start(TERMINAL_CHOICE, c.speaking ? QStringList{"speaking"} : QStringList{});
    // Also false when the program could not be started. The limit is 60 seconds.
    QVERIFY(choice.waitForFinished(60000));
    const QString said = QString::fromUtf8(choice.readAllStandardError());
    // Holds for the refused rows too: a refusal is told on standard output, with exit code 0.
    QVERIFY2(choice.exitStatus() == QProcess::NormalExit && choice.exitCode() == 0,
             qPrintable("expected the choice to end well, saw it end with " + QString::number(choice.exitCode()) +
                        "; it said: " + said));
    const QStringList lines = QString::fromUtf8(choice.readAllStandardOutput()).split('\n');
    // Works on a copy, since replace() changes the string in place and the case is const.
    const QStringList expected = QString(c.expected).replace("BIN/", bin + "/").split(' ');
    const QStringList got = lines.mid(1, expected.size());
    const QString context = "\nexpected the command to begin " + expected.join(' ') + "\nsaw:\n" + lines.join('\n') +
                            (said.isEmpty() ? QString() : "\nit said: " + said);
    // A refusal has its own layout: the word, the terminal's path, then a message that must tell
    // the user how to install one that can be read.
    if (c.expected.startsWith("refused")) {
        QCOMPARE(lines.value(0), QString("refused"));
        QVERIFY2(lines.value(1) == expected[1], qPrintable(context));
        QVERIFY2(lines.value(2).contains("apt-get install lxterminal"), qPrintable(context));
        return;
    }
    QVERIFY2(lines.value(0) == expected[0] && got == expected, qPrintable(context));
    // The next word is our runner, whole or opening the one word the
    // terminal splits itself.
    QVERIFY2(expected.last().startsWith("--title=") || lines.value(1 + expected.size()).contains("clipsdocs-run") ||
                 got.last().contains("clipsdocs-run"),
             qPrintable(context));
}

// Makes a QCoreApplication, so the test needs no display. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DesktopTerminalTest)
#include "tst_desktopterminal.moc"
