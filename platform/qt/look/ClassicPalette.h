// The classic colours, readable: the classic desktop's own selection, dark
// navy under white text (16:1, where Qt's blue gave 3.7:1), and disabled text
// and icons in greys dark enough to read on the button face (3.4:1 and
// 3.6:1 measured, where Qt's gave 2.2:1), still lighter than the text beside it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QColor>
#include <QPalette>
#include <QPixmap>

inline constexpr QRgb kClassicSelection = 0x000080;
inline constexpr QRgb kClassicDisabledText = 0x6d6d6d;

// `standard`, the Windows style's own palette, with those colours.
QPalette ReadableClassicPalette(QPalette standard);

// `icon` as a disabled control shows it: in greys from a shade darker than
// `colour` (its darkest parts) to a light grey (its lightest).
QPixmap DisabledIcon(const QPixmap& icon, const QColor& colour);
