/*
 * Gathers the folders and volumes a user can jump to, and signals when mounts change. Places()
 * joins the home and standard folders, the root, volumes parsed from the mount table and the
 * folders remembered by RememberChosenFolder, in that order. Volumes are listed without being
 * probed; CanEnter is the separate test, which may block on a file system slow to answer.
 * VolumeWatch only calls back on a change, so its owner has to call Places() again for a new list.
 */
#include "platform/qt/opendialog/Places.h"

#include "platform/qt/opendialog/FileNames.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Lives as long as the process and has no lock, so reading and remembering belong on one thread.
QStringList& ChosenFolders()
{
    static QStringList chosen;  // newest first
    return chosen;
}

// A mount point as the mount table writes it: blanks, tabs, new lines and
// backslashes as three octal digits after a backslash.
QByteArray Unescaped(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // In "My\040Disk" the digits 040 give 32, a blank, and the index skips past them to "D". A
        // backslash without three characters after it, or with a value above 255 such as \777,
        // stays as written.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

QString UserName()
{
    // Null when the user has no passwd entry; the environment then supplies the name.
    const passwd* user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
}

}  // namespace

std::vector<Place> VolumesIn(const QByteArray& mountInfo, const QString& user)
{
    const QByteArray runMedia = "/run/media/" + user.toLocal8Bit() + '/';
    std::vector<Place> volumes;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The mount point is the fifth field; the empty piece after the last newline is dropped
        // here too.
        if (fields.size() < 5)
            continue;
        const QByteArray point = Unescaped(fields[4]);
        // "/media/" is 7 bytes long, so something must follow it: "/media/stick" counts.
        const bool underMedia = point.startsWith("/media/") && point.size() > 7;
        const bool underRunMedia = point.startsWith(runMedia) && point.size() > runMedia.size();
        if ((!underMedia && !underRunMedia) || point.contains("/."))
            continue;
        const QString path = NameFromBytes(point);
        volumes.push_back({Place::Volume, NameIn(path), path});
    }
    return volumes;
}

std::vector<Place> Places()
{
    const QString home = QDir::homePath();
    std::vector<Place> places{{Place::Folder, QStandardPaths::displayName(QStandardPaths::HomeLocation), home}};
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // A user directory set to the home folder itself is no place of its own.
        if (!path.isEmpty() && QDir::cleanPath(path) != QDir::cleanPath(home) && IsFolder(path))
            places.push_back({Place::Folder, QStandardPaths::displayName(location), path});
    }
    places.push_back({Place::Root, QStringLiteral("/"), QStringLiteral("/")});
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly))
        for (Place& volume : VolumesIn(table.readAll(), UserName()))
            places.push_back(std::move(volume));
    for (const QString& folder : ChosenFolders())
        places.push_back({Place::Recent, folder, folder});
    return places;
}

bool CanEnter(const QString& path) { return access(BytesFromName(path).constData(), R_OK | X_OK) == 0; }

void RememberChosenFolder(const QString& folder)
{
    QStringList& chosen = ChosenFolders();
    // Removing first moves a folder chosen again to the front instead of listing it twice.
    chosen.removeAll(folder);
    chosen.prepend(folder);
    constexpr qsizetype kMostFolders = 10;
    while (chosen.size() > kMostFolders)
        chosen.removeLast();
}

// The mount table reports a change as an exceptional condition on its file.
VolumeWatch::VolumeWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent), table_(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
{
    if (table_ < 0)
        return;
    notifier_ = new QSocketNotifier(table_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, [changed = std::move(changed)] { changed(); });
}

// QObject deletes children only after this body has run, too late for the notifier.
VolumeWatch::~VolumeWatch()
{
    delete notifier_;  // before the file it watches is closed
    if (table_ >= 0)
        close(table_);
}
