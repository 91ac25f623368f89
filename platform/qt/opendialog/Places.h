// The places the open dialog offers to reach with one click: the home
// folder, the user's desktop, documents and downloads folders (where the XDG
// user directories put them), the file system's root, every mounted
// removable or external volume, and the folders files were chosen from
// earlier in this run (kept in memory only).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QSocketNotifier;

struct Place {
    enum Kind { Folder, Root, Volume, Recent };
    Kind kind = Folder;
    QString name;  // in Qt's translated words, or the volume's own name
    QString path;
    bool operator==(const Place&) const = default;
};

// The places, volumes and all: the file systems of the volumes are not asked
// whether the user may enter them (CanEnter), since a stick that hangs would
// hold up whoever asked.
std::vector<Place> Places();

// The volumes a mount table (in the form of /proc/self/mountinfo) holds that
// a user would call drives: those mounted under /media, where removable
// drives go, or under /run/media/USER; not those inside hidden folders.
// The open dialog then leaves out those the user cannot enter.
std::vector<Place> VolumesIn(const QByteArray& mountInfo, const QString& user);

// Whether the user may go into the folder `path`: asks its file system, so
// not on the window's thread.
bool CanEnter(const QString& path);

void RememberChosenFolder(const QString& folder);

// Calls `changed` when a volume is mounted or unmounted, for as long as it
// lives. The kernel tells of it; nothing is polled.
class VolumeWatch : public QObject {
public:
    VolumeWatch(std::function<void()> changed, QObject* parent);
    ~VolumeWatch() override;

private:
    int table_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
