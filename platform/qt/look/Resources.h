// The program's embedded pictures, looked up by resource name.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>

// A picture from any Qt resource, in the format named.
QImage DecodeResource(const QString& path, const char* format);

QPixmap LoadBitmapResource(const std::string& name);
QIcon LoadIconResource(const std::string& name);
