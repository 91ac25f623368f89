// The desktop's high-contrast scheme, for the classic palette to take its
// colours, as the classic platform's system colours follow the system's
// scheme. Debian's desktops say it through the GTK theme's name: GNOME's
// settings daemon names "HighContrast" in XSETTINGS (Net/ThemeName) when its
// high-contrast switch is on, Xfce, MATE and Cinnamon name the theme chosen
// (HighContrast, HighContrastInverse); GTK_THEME overrides them for one
// program, as it does for GTK's.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QPalette>
#include <QString>

#include <optional>

enum class Contrast { Normal, High, HighInverse };

// What a GTK theme's name asks for.
Contrast ContrastOfTheme(const QString& themeName);
// What the desktop asks for: GTK_THEME, else the X server's XSETTINGS.
Contrast DesktopContrast();
// The classic palette in the scheme's colours; none for Contrast::Normal.
std::optional<QPalette> HighContrastPalette(Contrast contrast);
