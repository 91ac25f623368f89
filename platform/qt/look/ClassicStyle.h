// The classic look: Qt's built-in Windows style, whatever theme the desktop
// has chosen, with the few icons our windows show decoded without
// a detour through the image plugins.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QProxyStyle>

class ClassicStyle : public QProxyStyle {
public:
    // Null when Qt has no Windows style.
    static ClassicStyle* Create();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

private:
    explicit ClassicStyle(QStyle* windows) : QProxyStyle(windows) {}
};

// The classic look for the whole application: the style, and its colours as
// system colours (a desktop in high contrast gets its scheme's, any other
// exactly the classic ones). Once the application object exists.
void UseClassicLook();
