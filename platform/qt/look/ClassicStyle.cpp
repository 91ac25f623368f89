/*
 * Wraps Qt's Windows style and changes three of its answers: some standard icons, the palette and
 * disabled icons; the rest passes through to it. UseClassicLook sets the style first and then the
 * palette, taken from the desktop's contrast scheme if there is one, else from the style itself.
 */
#include "platform/qt/look/ClassicStyle.h"

#include "platform/qt/look/ClassicPalette.h"
#include "platform/qt/look/HighContrast.h"
#include "platform/qt/look/Resources.h"

#include <QApplication>

#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The open dialog asks for its folder, file, drive and arrow icons. Qt's own
// icons are PNG files in its resources; left to itself, Qt loads every image
// plugin installed to learn that they are PNG.
QIcon ResourceIcon(const char* name, std::initializer_list<int> sizes)
{
    // Sizes that fail to decode are left out; if none decodes the icon stays null, which sends
    // standardIcon back to the base style.
    QIcon icon;
    for (const int size : sizes) {
        const QImage image = DecodeResource(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(name)).arg(size),
            "png");
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

struct DecodedIcon {
    QStyle::StandardPixmap icon;
    const char* name;
    const char* rightToLeftName;
    std::initializer_list<int> sizes;
};

// Only the arrows differ by direction: in a right-to-left layout SP_ArrowBack loads right-16,
// right-32 and right-128.
const DecodedIcon kDecodedIcons[] = {
    {QStyle::SP_DirIcon, "dirclosed", "dirclosed", {16, 32, 128}},
    {QStyle::SP_DriveHDIcon, "harddrive", "harddrive", {16, 32, 128}},
    {QStyle::SP_FileIcon, "file", "file", {16, 32, 128}},
    {QStyle::SP_FileDialogToParent, "parentdir", "parentdir", {16, 32, 128}},
    {QStyle::SP_ArrowBack, "left", "right", {16, 32, 128}},
    {QStyle::SP_ArrowForward, "right", "left", {16, 32, 128}},
};

}  // namespace

ClassicStyle* ClassicStyle::Create()
{
    // The proxy style takes ownership of this base style.
    QStyle* windows = QStyleFactory::create(QStringLiteral("Windows"));
    return windows ? new ClassicStyle(windows) : nullptr;
}

QIcon ClassicStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // The option's direction wins over the widget's; with neither given, the layout counts as left
    // to right.
    const bool rtl = option ? option->direction == Qt::RightToLeft : widget && widget->isRightToLeft();
    for (const DecodedIcon& d : kDecodedIcons) {
        if (d.icon != icon)
            continue;
        const QIcon found = ResourceIcon(rtl ? d.rightToLeftName : d.name, d.sizes);
        if (!found.isNull())
            return found;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void UseClassicLook()
{
    if (QStyle* style = ClassicStyle::Create()) {
        QApplication::setStyle(style);
        // Contrast::Normal yields no palette, so value_or takes the readable classic one.
        QApplication::setPalette(HighContrastPalette(DesktopContrast()).value_or(style->standardPalette()));
    }
}

QPalette ClassicStyle::standardPalette() const { return ReadableClassicPalette(QProxyStyle::standardPalette()); }

QPixmap ClassicStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const
{
    if (mode != QIcon::Disabled)
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // The grey follows the palette in force, so a high-contrast scheme reaches icons too; the
    // classic grey serves only when no option comes.
    const QColor grey =
        option ? option->palette.color(QPalette::Disabled, QPalette::WindowText) : QColor(kClassicDisabledText);
    return DisabledIcon(pixmap, grey);
}
