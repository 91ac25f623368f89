#include "platform/qt/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

FontDatabaseWarmUp::FontDatabaseWarmUp() : thread_([] { QFontDatabase::families(); }) {}

void FontDatabaseWarmUp::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
