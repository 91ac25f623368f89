/*
 * Turns a name into a type description: folders share inode/directory whatever their name, files
 * go by name pattern.
 */
#include "platform/qt/opendialog/FileTypes.h"

#include <QMimeDatabase>

QString FileTypeOf(const QString& name, bool isFolder)
{
    const QMimeDatabase database;
    const QMimeType type = isFolder ? database.mimeTypeForName(QStringLiteral("inode/directory"))
                                    : database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return type.comment();
}
