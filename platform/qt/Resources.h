// The program's embedded pictures, looked up by resource name.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

QPixmap LoadBitmapResource(const std::string& name);
QIcon LoadIconResource(const std::string& name);
