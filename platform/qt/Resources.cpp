#include "platform/qt/Resources.h"

#include <QImageReader>

namespace {

// Naming the format lets Qt use its built-in decoder straight away instead of
// asking every image plugin whether it knows the data.
QPixmap Decode(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QPixmap LoadBitmapResource(const std::string& name)
{
    return Decode(QStringLiteral(":/res/%1.bmp").arg(QString::fromStdString(name)), "bmp");
}

QIcon LoadIconResource(const std::string& name)
{
    return QIcon(Decode(QStringLiteral(":/res/%1.png").arg(QString::fromStdString(name)), "png"));
}
