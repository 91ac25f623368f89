// The classic look: Qt's built-in Windows style, whatever theme the desktop
// has chosen, with the few icons our windows show decoded without
// a detour through the image plugins, and its colours readable.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QProxyStyle>

class ClassicStyle : public QProxyStyle {
public:
    // Null when Qt has no Windows style.
    static ClassicStyle* Create();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    // The classic colours, made readable (ClassicPalette.h).
    QPalette standardPalette() const override;
    // A disabled icon in the disabled text's grey, as readable as that text.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;

private:
    explicit ClassicStyle(QStyle* windows) : QProxyStyle(windows) {}
};

// The classic look for the whole application: the style, and its colours as
// system colours (a desktop in high contrast gets its scheme's, any other
// exactly the classic ones). Once the application object exists.
void UseClassicLook();
