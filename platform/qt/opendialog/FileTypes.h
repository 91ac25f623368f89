// The type of a file as the desktop describes it ("Текстовый документ",
// "Документ PDF"), from the shared MIME database by the name alone: a file's
// contents are never read for it. Looked up on a thread of its own, as a
// folder's rows come on screen, so that no list waits for it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// The description of a file named `name`, or of a folder; in the language of
// the default locale. Safe on any thread.
QString FileTypeOf(const QString& name, bool isFolder);

class FileTypes {
public:
    struct Answer {
        QString name;
        bool isFolder = false;
        QString type;
    };
    using Receiver = std::function<void(std::vector<Answer>)>;

    // `received` is called on the thread that made this object, with the
    // answers found since it was last called.
    explicit FileTypes(Receiver received);
    ~FileTypes();

    void Ask(const QString& name, bool isFolder);

private:
    void Work();

    // Touched on our thread only.
    Receiver received_;
    QObject context_;

    // Guarded by mutex_, and shared with the worker, which waits on wake_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<QString, bool>> asked_;
    bool stopping_ = false;

    std::thread worker_;  // last, so that it starts after everything it uses
};
