/*
 * Loads Qt's font families on a thread of its own, which Wait joins if started.
 */
#include "platform/qt/FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

void FontDatabaseWarmUp::Start()
{
    if (!thread_.joinable())
        thread_ = std::thread([] { QFontDatabase::families(); });
}

void FontDatabaseWarmUp::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
