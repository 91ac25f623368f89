#include "platform/qt/look/Resources.h"

#include "platform/bmp/BmpFormat.h"

#include <QImage>
#include <QImageReader>
#include <QResource>

// The resources are compiled into this static library; naming them here
// keeps the linker from leaving them out.
static void LinkResources() { Q_INIT_RESOURCE(clipsdocs); }

namespace {

QString ResourcePath(const std::string& name, const char* suffix)
{
    static const bool linked = (LinkResources(), true);
    (void)linked;
    return QStringLiteral(":/res/%1.%2").arg(QString::fromStdString(name), QLatin1String(suffix));
}

// Our pictures are plain 24-bit BMPs, unpacked here straight into the
// format the screen is drawn in; there is no other reader to fall back on
// (the main window's test compares what it shows with Qt's own reading).
QImage UnpackBmp(const QString& path)
{
    const QResource resource(path);
    const QByteArray bytes = resource.uncompressedData();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::optional<BmpLayout> layout = ReadBmpLayout(data, size_t(bytes.size()));
    if (!layout)
        return {};
    QImage image(layout->width, layout->height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < layout->height; ++y)
        UnpackBmpRow(data, *layout, y, reinterpret_cast<uint32_t*>(image.scanLine(y)));
    return image;
}

}  // namespace

QImage DecodeResource(const QString& path, const char* format)
{
    // With the format named and the search forbidden, Qt uses its built-in
    // decoder straight away; otherwise it loads every image plugin installed
    // to ask whether it reads the format too.
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap LoadBitmapResource(const std::string& name) { return QPixmap::fromImage(UnpackBmp(ResourcePath(name, "bmp"))); }

QIcon LoadIconResource(const std::string& name)
{
    return QIcon(QPixmap::fromImage(DecodeResource(ResourcePath(name, "png"), "png")));
}
