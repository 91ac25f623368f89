/*
 * Picks a MIME type from a name and two flags and returns its description.
 */
#include "platform/qt/opendialog/FileTypes.h"

#include <QMimeDatabase>

QString FileTypeOf(const QString& name, bool isFolder, bool runs)
{
    const QMimeDatabase database;
    // The folder test comes first, so `runs` has no effect on folders.
    const QMimeType type = isFolder ? database.mimeTypeForName(QStringLiteral("inode/directory"))
                           : runs   ? database.mimeTypeForName(QStringLiteral("application/x-executable"))
                                    : database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.comment();
}
