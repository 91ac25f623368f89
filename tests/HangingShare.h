// A share that stops answering, or fails, when a test says so: the tests' own FUSE
// file system (fixtures/hangfs.c) mounted on a folder of their own, or on
// the one given, with "share" below it. Needs root and /dev/fuse. Unmounted, and its server
// ended by its pid, when this goes, whatever the test left it doing.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class HangingShare {
public:
    explicit HangingShare(const QString& mountPoint = {})
    {
        if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0 || !root_.isValid())
            return;
        control_ = root_.filePath("control");
        mount_ = mountPoint.isEmpty() ? root_.filePath("mount") : mountPoint;
        QDir().mkpath(mount_);
        Hang(0, "");
        server_ = fork();
        if (server_ == 0) {
            const QByteArray control = QFile::encodeName(control_), mount = QFile::encodeName(mount_);
            execl(HANGFS, HANGFS, control.constData(), mount.constData(), "-f", "-o", "allow_other,max_threads=16",
                  nullptr);
            _exit(127);
        }
        mounted_ = QTest::qWaitFor([&] { return QFile::exists(Share() + "/doc.txt"); }, 20000);
    }
    ~HangingShare()
    {
        if (server_ <= 0)
            return;
        // Lazily, so that a call still hanging cannot hold the unmount up;
        // ending the server then fails that call.
        QProcess::execute("umount", {"-l", mount_});
        kill(server_, SIGKILL);
        waitpid(server_, nullptr, 0);
    }

    // False where no FUSE file system can be mounted: the test skips.
    bool Mounted() const { return mounted_; }
    QString Share() const { return mount_ + "/share"; }
    QString Mount() const { return mount_; }

    // From now on the calls `ops` ("getattr,readdir", say) below the share,
    // and with `root` on the root too, take `seconds`, -1 for ever; those
    // under way go on as they were told.
    void Hang(int seconds, const char* ops, bool root = false)
    {
        hang_ = QByteArray::number(seconds) + ' ' + (*ops ? ops : "none") + (root ? " root" : "") + '\n';
        WriteControl();
    }
    // From now on the calls `ops` on `name` below the share ("share" for
    // the share itself) fail with `error`; 0 fails nothing.
    void Fail(int error, const char* ops, const char* name)
    {
        fail_ = error ? QByteArray::number(error) + ' ' + ops + ' ' + name + '\n' : QByteArray();
        WriteControl();
    }

private:
    void WriteControl()
    {
        QFile file(control_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(hang_ + fail_);
    }

    QByteArray hang_, fail_;
    QTemporaryDir root_;
    QString control_, mount_;
    pid_t server_ = -1;
    bool mounted_ = false;
};
