#include "platform/qt/ClassicStyle.h"

#include "platform/qt/Resources.h"

#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Every menu bar asks for its overflow button's icon when it is made. Qt's
// own icons are PNG files in its resources; left to itself, Qt loads every
// image plugin installed to learn that they are PNG.
QIcon ExtensionIcon(const QString& name, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QImage image = DecodeResource(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(size), "png");
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

ClassicStyle* ClassicStyle::Create()
{
    QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"));
    return windows ? new ClassicStyle(windows) : nullptr;
}

QIcon ClassicStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    QIcon found;
    const bool rtl = option ? option->direction == Qt::RightToLeft : widget && widget->isRightToLeft();
    if (icon == SP_ToolBarHorizontalExtensionButton)
        found = rtl ? ExtensionIcon(QStringLiteral("toolbar-ext-h-rtl"), {8, 16, 32})
                    : ExtensionIcon(QStringLiteral("toolbar-ext-h"), {8, 16, 32});
    else if (icon == SP_ToolBarVerticalExtensionButton)
        found = ExtensionIcon(QStringLiteral("toolbar-ext-v"), {5, 10, 20});
    return found.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : found;
}
