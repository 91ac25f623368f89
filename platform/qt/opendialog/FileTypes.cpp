#include "platform/qt/opendialog/FileTypes.h"

#include <QMimeDatabase>

QString FileTypeOf(const QString& name, bool isFolder)
{
    const QMimeDatabase database;
    const QMimeType type = isFolder ? database.mimeTypeForName(QStringLiteral("inode/directory"))
                                    : database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.comment();
}

FileTypes::FileTypes(Receiver received) : received_(std::move(received)), worker_([this] { Work(); }) {}

FileTypes::~FileTypes()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void FileTypes::Ask(const QString& name, bool isFolder)
{
    {
        std::lock_guard lock(mutex_);
        asked_.emplace_back(name, isFolder);
    }
    wake_.notify_one();
}

void FileTypes::Work()
{
    for (;;) {
        std::deque<std::pair<QString, bool>> asked;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !asked_.empty() || stopping_; });
            if (stopping_)
                return;
            asked.swap(asked_);
        }
        std::vector<Answer> answers;
        answers.reserve(asked.size());
        for (auto& [name, isFolder] : asked) {
            if (std::lock_guard lock(mutex_); stopping_)
                return;  // a reader may have asked for a whole folder: no waiting for it
            QString type = FileTypeOf(name, isFolder);
            answers.push_back({std::move(name), isFolder, std::move(type)});
        }
        QMetaObject::invokeMethod(
            &context_, [this, answers = std::move(answers)]() mutable { received_(std::move(answers)); },
            Qt::QueuedConnection);
    }
}
